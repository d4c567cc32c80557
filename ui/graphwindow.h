#pragma once

#include "calibration.h"
#include "calibrationgraph.h"
#include "fixeddialog.h"
#include "graphlistener.h"

#include <span>

class QLabel;
class QLineEdit;
class QPushButton;

namespace photometer::ui {

class PlatformServices;

// The calibration graph of the journal's entries as they stand when it opens:
// the points, the fitted line and its figures, the entries left out and why,
// and a box where the task's D is read back to a concentration. Created
// afresh at every opening; the student can save the picture.
class GraphWindow final : public FixedDialog {
    Q_OBJECT
public:
    // saveFolder: where the last save of the run went, kept up to date.
    GraphWindow(std::span<const JournalEntry> entries, PlatformServices& services,
                QString& saveFolder, QWidget* owner);

    const CalibrationFit& fit() const { return fit_; }
    const CalibrationGraph& graph() const { return graph_; }
    QWidget* plot() const { return plot_; }
    QLabel* figuresLabel() const { return figuresLabel_; }
    QLabel* leftOutLabel() const { return leftOutLabel_; }
    QLineEdit* readingBox() const { return readingBox_; }
    QPushButton* findButton() const { return findButton_; }
    QLabel* answerLabel() const { return answerLabel_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    // "Прослушать" (Ctrl+L) plays the graph; Right and Left on it, its points.
    QPushButton* listenButton() const { return listenButton_; }
    GraphListener& listener() { return listener_; }

    // "Найти C": reads D from the box and shows the concentration it gives.
    void findConcentration();
    // "Сохранить график...": the picture as SVG or PNG, by the name's extension.
    void saveGraph();

protected:
    // Esc closes this window, as its "Закрыть" button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tells a screen reader, whatever has the focus.
    void say(const QString& text);

    PlatformServices& services_;
    QString& saveFolder_;
    CalibrationData data_;
    CalibrationFit fit_;
    CalibrationGraph graph_;

    QWidget* plot_ = nullptr;
    QLabel* figuresLabel_ = nullptr;
    QLabel* leftOutLabel_ = nullptr;
    QLineEdit* readingBox_ = nullptr;
    QPushButton* findButton_ = nullptr;
    QLabel* answerLabel_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;

    GraphListener listener_{data_, fit_, services_, *this};
    QPushButton* listenButton_ = nullptr;
};

// The graph as a picture file's bytes: SVG, or PNG at twice the screen's scale.
QByteArray graphPicture(const CalibrationGraph& graph, bool png);

} // namespace photometer::ui
