#pragma once

// The teacher's printed pages: the key or the class summary as a ruled table
// over the page's width, continued page by page, and after the key the cards
// to cut out, one per student, that tell each student what to type and
// nothing of their solution.

#include "spokentext.h"

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace photometer::ui {

// What a student is handed: the name, the class, the lesson code and the
// variant code as they are to type them.
struct StudentCard {
    QString name;
    QString className;
    QString lessonCode;
    QString variant;
};

struct TeacherTable {
    QString title;
    QStringList heading; // lines above the table
    QStringList columns;
    std::vector<QStringList> rows;
    QStringList footing; // lines under it
    std::vector<StudentCard> cards;
};

class TeacherPages {
public:
    // Cards on a page: two across, fifteen down, each wide enough for a
    // name with a patronymic on one line.
    static constexpr int CARD_COLUMNS = 2;
    static constexpr int CARD_ROWS = 15;

    // Lays the table out on pages of device's paint rectangle.
    TeacherPages(const TeacherTable& table, QPagedPaintDevice& device);

    int pageCount() const { return tablePages_ + cardPages_; }
    int tablePages() const { return tablePages_; }
    void paintPage(QPainter& painter, int page) const;

private:
    void paintTablePage(QPainter& painter, int page) const;
    void paintCardPage(QPainter& painter, int page) const;
    // Each column as wide as its widest cell, the column headings wrapped at
    // their blanks; a table wider than the page in smaller type, whole.
    void layColumns(QPagedPaintDevice& device);

    const TeacherTable& table_;
    QRectF area_; // the page inside its margins, in device pixels
    QFont tableFont_;
    std::vector<double> edges_; // the left edge of each column, the right edge of the last
    double columnHeadingHeight_ = 0.0;
    double rowHeight_ = 0.0;
    double headingHeight_ = 0.0;
    double footingHeight_ = 0.0;
    double footerHeight_ = 0.0;
    std::size_t rowsPerPage_ = 1;
    int tablePages_ = 1;
    int cardPages_ = 0;
};

// A4 as the protocol's, a table of many columns across the page.
QPageLayout teacherPageLayout(const TeacherTable& table);

// Prints the pages on printer as the print dialog left it, or, where the
// dialog chose pdfFile in its place, writes that file, whole or not at all,
// an earlier file kept. What failed, in Russian, or an empty message.
Message printTeacherPages(const TeacherTable& table, QPagedPaintDevice& printer,
                          const QString& pdfFile);

} // namespace photometer::ui
