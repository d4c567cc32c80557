#pragma once

// «Ключ учителя»: the teacher's window of a lesson for a class. From the
// lesson word (kept off the board), the lesson code, the class and the names
// (typed, pasted or read from a text file) it makes the key, each student's
// variant and control solution, and the cards to hand out; from the
// students' saved results and the same word, the class summary. Either is shown as a table walkable row by row, printed (or made
// a PDF) and saved as CSV, only when the teacher asks.

#include "classsummary.h"
#include "fixeddialog.h"
#include "platformservices.h"
#include "teacherpages.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace photometer::ui {

class TeacherTableModel;

class TeacherWindow final : public FixedDialog {
    Q_OBJECT
public:
    explicit TeacherWindow(PlatformServices& services, QWidget* owner = nullptr);
    ~TeacherWindow() override;

    QLineEdit* lessonBox() const { return lessonBox_; }
    QLineEdit* classBox() const { return classBox_; }
    QLineEdit* wordBox() const { return wordBox_; }
    QPlainTextEdit* namesBox() const { return namesBox_; }
    QPushButton* openNamesButton() const { return openNamesButton_; }
    QPushButton* keyButton() const { return keyButton_; }
    QLabel* tableCaption() const { return tableCaption_; }
    QTableView* table() const { return table_; }
    QLabel* footingLabel() const { return footingLabel_; }
    QPushButton* openResultsButton() const { return openResultsButton_; }
    QPushButton* openFolderButton() const { return openFolderButton_; }
    QPushButton* printButton() const { return printButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    // What the table shows, as it is printed.
    const TeacherTable& shown() const;

    // "Открыть список...": the names from a text file, in place of those in the box.
    void openNameList();
    // "Составить ключ": the key of the names in the box.
    void makeKey();
    // "Открыть результаты..." and "Открыть папку...": the class summary.
    void openResults(PlatformServices::OpenKind kind);
    // "Печать...": what the table shows, through the print dialog, or as a PDF.
    void print();
    // "Сохранить CSV...": the same for the spreadsheet.
    void save();

private:
    // footingOnScreen: lines under the table on screen alone, above its own footing.
    void showTable(TeacherTable table, const QStringList& spokenRows, const QString& said,
                   const QStringList& footingOnScreen = {});
    // The lesson word, or a message and false where it is too short.
    bool lessonWordGiven();
    // The files a choice stands for: a folder by the tables in it.
    static QStringList resultFiles(const QStringList& chosen);

    PlatformServices& services_;
    QString saveFolder_; // where the last save went
    // What the table shows: the key's rows, or the summary.
    std::vector<ClassSummary::KeyRow> keyRows_;
    Lesson::Student keyLesson_; // the key's lesson code and class
    std::string keyWord_;
    std::optional<ClassSummary::Summary> summary_;

    TeacherTableModel* model_ = nullptr;
    QLineEdit* lessonBox_ = nullptr;
    QLineEdit* classBox_ = nullptr;
    QLineEdit* wordBox_ = nullptr;
    QPlainTextEdit* namesBox_ = nullptr;
    QPushButton* openNamesButton_ = nullptr;
    QPushButton* keyButton_ = nullptr;
    QLabel* tableCaption_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* footingLabel_ = nullptr;
    QPushButton* openResultsButton_ = nullptr;
    QPushButton* openFolderButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace photometer::ui
