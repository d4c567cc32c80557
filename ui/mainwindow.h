#pragma once

// The program is this window. It owns all state of a run, kept in its controls:
// the concentration text, the two halves of the eyepiece field, the diaphragm
// slider and its reading, and the results journal. The photometer model holds
// no state: each handler hands it a text or a slider position and applies what
// comes back. The task and about windows are created from the menu at every
// showing and run modally through PlatformServices, as do the beep and the
// message box, so tests can stand in for the desktop.

#include "taskvalue.h"

#include <QMainWindow>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace photometer::ui {

class ListBox;
class PlatformServices;
class ShapeWidget;

// The results journal: numbered lines of the concentration text and the reading
// as they stand when "Добавить" is pressed. Entries are never renumbered.
class ExperimentJournal {
public:
    explicit ExperimentJournal(ListBox& entries);

    void addEntry(const QString& concentrationText, const QString& readingText);
    void clearEntries();
    long long lastEntryNumber() const { return lastEntryNumber_; }

private:
    ListBox& entries_;
    long long lastEntryNumber_ = 0;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(PlatformServices& services, QWidget* parent = nullptr);

    QLineEdit* concentrationBox() const { return c_; }
    QPushButton* enterButton() const { return enterButton_; }
    ShapeWidget* sampleHalf() const { return ok2_; }
    ShapeWidget* referenceHalf() const { return ok1_; }
    QSlider* diaphragmSlider() const { return sl1_; }
    QLabel* readingLabel() const { return m_; }
    ListBox* journalList() const { return spis1_; }
    const ExperimentJournal& journal() const { return *journal_; }
    QPushButton* addEntryButton() const { return addButton_; }
    QPushButton* clearEntriesButton() const { return clearButton_; }
    QAction* taskCommand() const { return taskCommand_; }
    QAction* aboutCommand() const { return aboutCommand_; }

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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildInputFrame(QWidget* client);
    void buildPhotometerFrame(QWidget* client);
    void buildResultsFrame(QWidget* client);
    void buildMenu();

    PlatformServices& services_;

    QLineEdit* c_ = nullptr;
    QPushButton* enterButton_ = nullptr; // Комманда3
    ShapeWidget* ok2_ = nullptr;         // sample half
    ShapeWidget* ok1_ = nullptr;         // reference half
    QSlider* sl1_ = nullptr;
    QLabel* m_ = nullptr;
    ListBox* spis1_ = nullptr;
    QPushButton* addButton_ = nullptr;   // Комманда1
    QPushButton* clearButton_ = nullptr; // Комманда2
    QAction* taskCommand_ = nullptr;     // задание
    QAction* aboutCommand_ = nullptr;    // опрогр
    std::unique_ptr<ExperimentJournal> journal_;
    TaskValueGenerator taskValues_;
};

} // namespace photometer::ui
