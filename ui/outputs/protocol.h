#pragma once

// The printed protocol: the work's title, the student's name and group (or a
// line to fill in), the date and time, the journal as a ruled table over the
// page's width with the rows left out marked, and, when the entries give a
// line, the calibration graph with its residual plot, its figures, every D the
// task window drew with every answer checked and its verdict, a conclusion to
// write by hand and the teacher's mark. Painted
// page by page with rows of one height, so that a page costs the same however
// long the journal is.

#include "calibrationfit.h"
#include "calibrationgraph.h"
#include "graphwork.h"
#include "platformservices.h"
#include "printmodule.h"
#include "spokentext.h"

#include <QDateTime>
#include <QFont>
#include <QPageLayout>
#include <QRectF>

#include <array>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

class QFontMetricsF;
class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace photometer::ui {

struct ProtocolContent {
    std::span<const JournalEntry> entries;
    QDateTime printedAt;
    char decimalSeparator = ',';
    const GraphWork* work = nullptr; // what was done in the graph window, if anything
    StudentName student = {};        // empty: lines to fill in by hand
};

// The page numbers' line under each page; empty for a one-page protocol.
QString pageFooter(int page, int pageCount);

class ProtocolPages {
public:
    // Lays the protocol out on pages of device's paint rectangle.
    ProtocolPages(const ProtocolContent& content, QPagedPaintDevice& device);

    int pageCount() const { return pageCount_; }
    // The entries on a page (0-based): first index and count.
    std::pair<std::size_t, std::size_t> rowsOn(int page) const;
    // Whether the graph and its figures are on a page of their own at the end.
    bool graphHasOwnPage() const { return graphOwnPage_; }
    // The graph with its residual plot, in device pixels; 0 without a line.
    double graphHeight() const { return graphAreaHeight_; }
    void paintPage(QPainter& painter, int page) const;

private:
    double paintHeading(QPainter& painter) const;
    // The student's name on each page after the first.
    double paintPageHeader(QPainter& painter) const;
    double paintTable(QPainter& painter, double top, std::size_t first, std::size_t count) const;
    void paintGraph(QPainter& painter, double top) const;
    // The lines of the task's answers that run on past the graph's page.
    double paintContinued(QPainter& painter, double top, int index) const;
    // "Вывод:" with its ruled lines, and the teacher's mark.
    void paintConclusion(QPainter& painter, double top) const;
    // Under the graph: the figures, warnings and entries left out; the task and its answers.
    std::array<QStringList, 2> figureColumns() const;
    double columnWidth(const QFontMetricsF& metrics) const;
    // The reason a row is left out, or empty.
    QString remarkFor(const JournalEntry& entry) const;

    ProtocolContent content_;
    CalibrationData data_;
    CalibrationFit fit_;
    std::unordered_map<long long, LeftOutReason> leftOutRows_;
    QRectF area_; // the page inside its margins, in device pixels
    double footerHeight_ = 0.0;
    QFont bodyFont_;
    QFont titleFont_;
    QFont graphFont_;
    double rowHeight_ = 0.0;
    double headingHeight_ = 0.0;
    double pageHeaderHeight_ = 0.0; // pages after the first
    double graphAreaHeight_ = 0.0; // the graph itself; 0 without a line
    std::size_t rowsFirstPage_ = 0;
    std::size_t rowsPerPage_ = 0;
    int tablePages_ = 1;
    bool graphOwnPage_ = false;
    // The right column's lines beside the graph's figures; the rest run on,
    // page by page (first line, count).
    std::size_t rightOnGraphPage_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> continued_;
    // The conclusion and the mark under the table, the graph's page being full.
    bool conclusionUnderTable_ = false;
    int pageCount_ = 1;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// Paints the pages from fromPage to toPage (from 1; 0 for every page) onto device.
// progress is told of each page before it is painted (page, count) and may
// answer false to stop.
PrintOutcome paintProtocol(const ProtocolPages& pages, QPagedPaintDevice& device, int fromPage,
                           int toPage, const std::function<bool(int, int)>& progress);

// Prints the protocol on printer as the print dialog left it, showing the
// progress of one that takes long on services' clock, with a button to stop
// it. A PDF file is written whole or not at all, an earlier file kept. Returns
// what failed, in Russian, or an empty message.
Message printProtocol(const ProtocolContent& content, Printer& printer, QWidget* window,
                      PlatformServices& services);

// Why nothing can be printed, where the print module is missing or broken;
// empty for any other outcome.
// document: what is not printed, as the sentence begins («Протокол»).
QString printModuleFault(PlatformServices::PrinterChoice::Outcome outcome,
                         const QString& document = QStringLiteral("Протокол"));

// A4, margins of 20 mm at the left for a binding and 15 mm elsewhere.
QPageLayout protocolPageLayout();
// The protocol as the print dialog offers it: its page layout and the
// document's name, which the file's name follows.
PrintDocument protocolDocument(const StudentName& student = {});

} // namespace photometer::ui
