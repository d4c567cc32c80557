#pragma once

#include "calibrationtext.h"
#include "calibrationgraph.h"
#include "fixeddialog.h"
#include "graphlistener.h"
#include "graphwork.h"

#include <memory>
#include <span>

class QCheckBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace photometer::ui {

class PlatformServices;
class PointsModel;

// The calibration graph of the journal's entries as they stand when it opens
// (a copy: the journal may change while it is open): the points with their
// differences from the line (each can be left out by hand, or a possible
// outlier kept on purpose), the fitted line and its figures, the entries left
// out and why, and the task window's last D with the student's own answer read
// off the paper graph, checked against the line's. The program's answer shows
// only once the task is done or failed. Created afresh at every opening; the
// student can save the picture.
class GraphWindow final : public FixedDialog {
    Q_OBJECT
public:
    // saveFolder: where the last save of the run went, kept up to date; work:
    // the task window's D values, the points left out or kept by hand and
    // every answer checked, kept between openings and for the protocol.
    GraphWindow(std::span<const JournalEntry> entries, PlatformServices& services,
                QString& saveFolder, GraphWork& work, QWidget* owner);
    ~GraphWindow() override;

    const CalibrationData& data() const { return data_; }
    const CalibrationFit& fit() const { return fit_; }
    const CalibrationGraph& graph() const { return graph_; }
    QWidget* plot() const { return plot_; }
    QLabel* figuresLabel() const { return figuresLabel_; }
    QListWidget* leftOutList() const { return leftOutList_; }
    QTableView* pointsTable() const { return pointsTable_; }
    QLineEdit* readingBox() const { return readingBox_; }
    QLineEdit* answerBox() const { return answerBox_; }
    QPushButton* checkButton() const { return checkButton_; }
    QLabel* answerLabel() const { return answerLabel_; }
    QCheckBox* originBox() const { return originBox_; }
    // In a lesson with the control measured: its reading is the task, or,
    // unchecked, the task window's D.
    QCheckBox* controlBox() const { return controlBox_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    QLabel* savedLabel() const { return savedLabel_; }
    // "Прослушать" (Ctrl+L) plays the graph; Right and Left on it, its points.
    QPushButton* listenButton() const { return listenButton_; }
    GraphListener& listener() { return listener_; }

    // Enter in the D box: on to the answer.
    void acceptReading();
    // "Проверить": the student's answer against the line's C ± u.
    void checkAnswer();
    // Shift+Space on a row of the table: a possible outlier kept on purpose, or
    // a loose fit kept as it is.
    void keepOnPurpose(int row);
    // "Сохранить график...": the picture as SVG or PNG, by the name's extension.
    void saveGraph();
    // Space on a row of the table: the point left out or taken back.
    void togglePoint(int row);

protected:
    // Enter is the focused control's own: the box's next step, the focused
    // button's press; no default button behind them.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QHBoxLayout* buildReadingRow();
    QVBoxLayout* buildSideColumn();
    // The fit of the points chosen, and everything shown of it.
    // Reads entries_ once, for every fit of the opening.
    void readJournal();
    void refit();
    void showFigures();
    // The figures and the warnings, one line each.
    std::vector<CalibrationText::Phrase> figureLines() const;
    // Every figure said, on request.
    void sayFigures();
    void showLeftOut();
    // What the student must decide before an answer gets a verdict: a
    // possible outlier, or a loose fit; empty if nothing.
    std::vector<CalibrationText::Phrase> pendingDecision() const;
    // The task's state: its D, the last answer and verdict, and the program's
    // answer once it may be shown.
    void showCheck();
    // A D to answer for: the task window's, or the control's reading.
    struct Task {
        std::size_t index = 0; // in the work's taskDraws, or controlReadings
        bool control = false;
        int reading = 0;
    };
    std::optional<Task> currentTask() const;
    // The task's D in its box, and its state.
    void showTask();
    void showText(const std::vector<CalibrationText::Phrase>& lines);
    // Tells a screen reader, whatever has the focus.
    void say(const QString& text);

    const std::vector<JournalEntry> entries_;
    // entries_ as read at opening, nothing left out by hand, and for each
    // entry whether it is one of read_'s points and its index there or in read_.leftOut.
    CalibrationData read_;
    std::vector<std::pair<bool, std::size_t>> readOrder_;
    PlatformServices& services_;
    QString& saveFolder_;
    GraphWork& work_;
    // What the window shows, shared with the plot and the table of points,
    // which are deleted after the window's members, as its children.
    struct Shown;
    const std::shared_ptr<Shown> shown_;
    CalibrationData& data_;
    CalibrationFit& fit_;
    CalibrationGraph& graph_;
    // Reads data_ and fit_ as they stand at each sound.
    GraphListener listener_{data_, fit_, services_, *this};
    PointsModel* points_ = nullptr;

    QWidget* plot_ = nullptr;
    QLabel* figuresLabel_ = nullptr;
    QLabel* leftOutCaption_ = nullptr;
    QListWidget* leftOutList_ = nullptr;
    QTableView* pointsTable_ = nullptr;
    QLineEdit* readingBox_ = nullptr;
    QLineEdit* answerBox_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    QLabel* answerLabel_ = nullptr;
    QCheckBox* originBox_ = nullptr;
    QCheckBox* controlBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* listenButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QLabel* savedLabel_ = nullptr;
};

// The graph as a picture file's bytes: SVG, or PNG at twice the screen's scale.
QByteArray graphPicture(const CalibrationGraph& graph, bool png);

} // namespace photometer::ui
