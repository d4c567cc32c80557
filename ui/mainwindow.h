#pragma once

// The program is this window. It owns all state of a run, kept in its controls:
// the concentration text, the two halves of the eyepiece field, the diaphragm
// slider and its reading, and the results journal. The photometer model holds
// no state: each handler hands it a text or a slider position and applies what
// comes back. The task and about windows are created from the menu at every
// showing and run modally through PlatformServices, as do the beep and the
// message box, so tests can stand in for the desktop. The journal can leave the
// program on request only: the clipboard, a CSV file, a printed protocol; its
// calibration graph opens from the list's context menu, like the task window.

#include "controls.h"
#include "graphwork.h"
#include "taskvalue.h"

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMenu;
class QPushButton;
class QSlider;

namespace photometer::ui {

class ExperimentJournal;
class JournalView;
class PlatformServices;
class ShapeWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(PlatformServices& services, QWidget* parent = nullptr);

    TextBox* concentrationBox() const { return concentrationBox_; }
    QPushButton* enterButton() const { return enterButton_; }
    ShapeWidget* sampleHalf() const { return sampleHalf_; }
    ShapeWidget* referenceHalf() const { return referenceHalf_; }
    QSlider* diaphragmSlider() const { return diaphragmSlider_; }
    QLabel* readingLabel() const { return readingLabel_; }
    JournalView* journalList() const { return journalList_; }
    const ExperimentJournal& journal() const { return *journal_; }
    QMenu* journalMenu() const { return journalMenu_; }
    QAction* copyCommand() const { return copyCommand_; }
    QAction* saveCommand() const { return saveCommand_; }
    QAction* printCommand() const { return printCommand_; }
    QAction* graphCommand() const { return graphCommand_; }
    // Ctrl+K, "Контрольный раствор", from the list's context menu too.
    QAction* controlCommand() const { return controlCommand_; }
    // Who works and in which lesson, as last typed in this run.
    const StudentName& student() const { return student_; }
    QPushButton* addEntryButton() const { return addEntryButton_; }
    QPushButton* clearEntriesButton() const { return clearEntriesButton_; }
    QAction* taskCommand() const { return taskCommand_; }
    QAction* aboutCommand() const { return aboutCommand_; }
    // What the task and graph windows have left for the rest of the run.
    GraphWork& graphWork() { return graphWork_; }

    // Click of "Ввести": reads the box and paints the sample half.
    void enterConcentration();
    // Scroll of the diaphragm slider.
    void moveDiaphragm(int position);
    // Clicks of "Добавить" and "Очистить".
    void addEntry();
    void clearEntries();
    // The menu commands: each shows its window modally and returns once it is closed.
    void openTask();
    void openAbout();
    // The journal taken away: clipboard, CSV file, printed protocol.
    void copyJournal();
    void saveJournal();
    void printJournal();
    // The calibration graph of the journal, in a modal window of its own.
    void openGraph();
    // The lesson's control solution in the eyepiece, the student and the
    // lesson asked for first where they are not set, or asked again while it
    // is shown.
    void showControl();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputFrame(QWidget* client);
    void buildPhotometerFrame(QWidget* client);
    void buildResultsFrame(QWidget* client);
    void buildMenu();
    void buildJournalMenu();
    // Back to the control the student was on before the menu bar.
    void returnFocus();
    // Once a run, at the first grey shown, where the screen cannot show them all.
    void sayIfTooFewColours();

    PlatformServices& services_;

    TextBox* concentrationBox_ = nullptr;
    QPushButton* enterButton_ = nullptr;   // Комманда3
    ShapeWidget* sampleHalf_ = nullptr;    // sample half
    ShapeWidget* referenceHalf_ = nullptr; // reference half
    QSlider* diaphragmSlider_ = nullptr;
    QLabel* readingLabel_ = nullptr;
    JournalView* journalList_ = nullptr;
    QPushButton* addEntryButton_ = nullptr;     // Комманда1
    QPushButton* clearEntriesButton_ = nullptr; // Комманда2
    QAction* taskCommand_ = nullptr;            // задание
    QAction* aboutCommand_ = nullptr;           // опрогр
    ExperimentJournal* journal_ = nullptr;
    QMenu* journalMenu_ = nullptr;
    QAction* copyCommand_ = nullptr;
    QAction* saveCommand_ = nullptr;
    QAction* printCommand_ = nullptr;
    QAction* graphCommand_ = nullptr;
    QAction* controlCommand_ = nullptr;
    // The sample half shows the control, and the box says so: "Добавить"
    // records it as the control's reading.
    bool controlShown_ = false;
    // Takes who the student is, unless the control was measured or answered
    // for another variant in this run; says why not.
    bool takeStudent(const StudentName& asked);
    TaskValueGenerator taskValues_;
    // Where the last save went, for the next one; in memory only, for this run.
    QString saveFolder_;
    // The task window's D values, the graph window's points left out and
    // answers checked, for this run.
    GraphWork graphWork_;
    // Who the protocol is for, as last typed in this run.
    StudentName student_;
    QPointer<QWidget> lastControl_;
    // Whether the student has been told that the screen cannot show every grey.
    bool fewColoursSaid_ = false;
    QPointer<QWidget> barReachedFrom_; // the control F10 left, until the bar lets go
};

} // namespace photometer::ui
