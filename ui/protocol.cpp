#include "protocol.h"

#include "calibrationgraph.h"
#include "journalexport.h"
#include "numbertext.h"
#include "windowtoolkit.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace photometer::ui {

namespace {

// The share of the width each column takes: №, C, D, the remark on a row left out.
constexpr std::array<double, 4> columnShares{0.12, 0.26, 0.2, 0.42};
constexpr std::size_t columnCount = columnShares.size();
// A protocol of this many pages shows its progress, with a button to stop.
constexpr int progressFromPages = 40;
// Up to this many entries left out are listed under the graph as well as
// marked in the table; more are only marked there.
constexpr std::size_t leftOutListed = 12;

const QString workTitle =
    QStringLiteral("Работа: определение концентрации раствора по градуировочному графику");
const QString protocolTitle = QStringLiteral("Результаты опытов");
const QString notPrinted = QStringLiteral("Протокол не удалось напечатать.");
const QString conclusion = QStringLiteral("Вывод:");
// The lines for the conclusion written by hand.
constexpr int conclusionLines = 3;

// The figures under the graph stand in two columns, their lines wrapped.
constexpr int figureFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

double figureHeight(const QFontMetricsF& metrics, const QString& line, double width)
{
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), figureFlags, line).height() +
           metrics.lineSpacing() * 0.2;
}

double columnHeight(const QFontMetricsF& metrics, const QStringList& lines, double width)
{
    double height = 0.0;
    for (const QString& line : lines)
        height += figureHeight(metrics, line, width);
    return height;
}

QString pageOf(int page, int pageCount)
{
    return QStringLiteral("Страница %1 из %2").arg(page).arg(pageCount);
}

double points(const QPaintDevice& device, double pt)
{
    return pt * device.logicalDpiY() / 72.0;
}

} // namespace

QString pageFooter(int page, int pageCount)
{
    return pageCount > 1 ? pageOf(page, pageCount) : QString();
}

ProtocolPages::ProtocolPages(const ProtocolContent& content, QPagedPaintDevice& device)
    : content_(content)
    , data_(calibrationData(content.entries, content.decimalSeparator,
                            content.work ? content.work->leftOutByHand : std::set<long long>{}))
    , fit_(fitCalibration(data_.points))
    , bodyFont_(toolkitFont(Typeface::Serif, 12))
    , titleFont_(toolkitFont(Typeface::Serif, 16, true))
    , graphFont_(toolkitFont(Typeface::SansSerif, 10))
{
    for (const LeftOutEntry& entry : data_.leftOut)
        leftOutRows_.emplace(entry.number, entry.reason);
    const QRect paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    area_ = QRectF(0, 0, paintRect.width(), paintRect.height());
    const QFontMetricsF body(bodyFont_, &device);
    const QFontMetricsF title(titleFont_, &device);
    footerHeight_ = body.lineSpacing() * 2;
    rowHeight_ = body.lineSpacing() * 1.5;
    // Title, a gap, name and group, date, the work, a gap.
    headingHeight_ = title.lineSpacing() * 1.5 + body.lineSpacing() * 5.5;
    const double pageHeight = area_.height() - footerHeight_;
    const auto rowsIn = [&](double height) {
        return static_cast<std::size_t>(std::max(1.0, std::floor(height / rowHeight_ - 1e-9)));
    };
    rowsFirstPage_ = rowsIn(pageHeight - headingHeight_ - rowHeight_);
    rowsPerPage_ = rowsIn(pageHeight - rowHeight_);
    const std::size_t entries = content_.entries.size();
    tablePages_ = 1;
    if (entries > rowsFirstPage_)
        tablePages_ +=
            static_cast<int>((entries - rowsFirstPage_ + rowsPerPage_ - 1) / rowsPerPage_);
    const std::size_t lastRows = rowsOn(tablePages_ - 1).second;
    const double used =
        (tablePages_ == 1 ? headingHeight_ : 0.0) + rowHeight_ * static_cast<double>(lastRows + 1);
    if (fit_.hasLine()) {
        // A gap and the heading above the graph, its figures below it, the
        // conclusion's ruled lines under them.
        const QFontMetricsF small(graphFont_, &device);
        const double width = columnWidth(small);
        const auto [left, right] = figureColumns();
        const double text =
            body.lineSpacing() * (3.0 + 1.6 * (conclusionLines + 1)) +
            std::max(columnHeight(small, left, width), columnHeight(small, right, width));
        // The graph takes the room the table leaves, down to a little over half
        // its full height; with less room it takes a page of its own.
        const double full = area_.width() * 0.6;
        const double room = pageHeight - used - text;
        graphOwnPage_ = room < full * 0.55;
        graphAreaHeight_ = graphOwnPage_ ? full : std::min(full, room);
    }
    pageCount_ = tablePages_ + (graphOwnPage_ ? 1 : 0);
}

std::pair<std::size_t, std::size_t> ProtocolPages::rowsOn(int page) const
{
    const std::size_t entries = content_.entries.size();
    if (page < 0 || page >= tablePages_)
        return {entries, 0};
    if (page == 0)
        return {0, std::min(entries, rowsFirstPage_)};
    const std::size_t first = rowsFirstPage_ + static_cast<std::size_t>(page - 1) * rowsPerPage_;
    return {first, std::min(rowsPerPage_, entries - first)};
}

double ProtocolPages::paintHeading(QPainter& painter) const
{
    const QFontMetricsF title(titleFont_, painter.device());
    const QFontMetricsF body(bodyFont_, painter.device());
    painter.setFont(titleFont_);
    painter.drawText(QRectF(area_.left(), area_.top(), area_.width(), title.lineSpacing()),
                     Qt::AlignHCenter | Qt::AlignTop, protocolTitle);
    double top = area_.top() + title.lineSpacing() * 1.5;

    // Lines to fill in by hand.
    painter.setFont(bodyFont_);
    const double baseline = top + body.ascent() + body.lineSpacing() * 0.5;
    const QString student = QStringLiteral("Студент:");
    const QString group = QStringLiteral("Группа:");
    const double gap = body.horizontalAdvance(QLatin1Char(' '));
    const double groupAt = area_.left() + area_.width() * 0.68;
    painter.drawText(QPointF(area_.left(), baseline), student);
    painter.drawText(QPointF(groupAt, baseline), group);
    painter.setPen(QPen(Qt::black, points(*painter.device(), 0.5)));
    const double rule = baseline + body.descent() * 0.5;
    painter.drawLine(QPointF(area_.left() + body.horizontalAdvance(student) + gap, rule),
                     QPointF(groupAt - gap * 3, rule));
    painter.drawLine(QPointF(groupAt + body.horizontalAdvance(group) + gap, rule),
                     QPointF(area_.right(), rule));
    top += body.lineSpacing() * 2;

    painter.drawText(QRectF(area_.left(), top, area_.width(), body.lineSpacing()),
                     Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Напечатано %1")
                         .arg(content_.printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    top += body.lineSpacing();
    painter.drawText(QRectF(area_.left(), top, area_.width(), body.lineSpacing()),
                     Qt::AlignLeft | Qt::AlignTop,
                     body.elidedText(workTitle, Qt::ElideRight, area_.width()));
    return area_.top() + headingHeight_;
}

double ProtocolPages::paintTable(QPainter& painter, double top, std::size_t first,
                                 std::size_t count) const
{
    const QFontMetricsF body(bodyFont_, painter.device());
    std::array<double, columnCount + 1> edges{area_.left()};
    for (std::size_t column = 0; column < columnCount; ++column)
        edges[column + 1] = edges[column] + area_.width() * columnShares[column];
    edges.back() = area_.right();
    const double padding = body.averageCharWidth();

    const auto paintRow = [&](double rowTop, const std::array<QString, columnCount>& cells) {
        for (std::size_t column = 0; column < columnCount; ++column) {
            const QRectF cell(edges[column] + padding, rowTop,
                              edges[column + 1] - edges[column] - 2 * padding, rowHeight_);
            // A text wider than its column is cut with an ellipsis: rows keep one height.
            painter.drawText(cell, Qt::AlignCenter,
                             body.elidedText(cells[column], Qt::ElideRight, cell.width()));
        }
    };
    QFont bold = bodyFont_;
    bold.setBold(true);
    painter.setFont(bold);
    paintRow(top, {QString::fromUtf8(JournalTable::HEADER[0]),
                   QString::fromUtf8(JournalTable::HEADER[1]),
                   QString::fromUtf8(JournalTable::HEADER[2]), QStringLiteral("Не учтена")});
    painter.setFont(bodyFont_);
    for (std::size_t row = 0; row < count; ++row) {
        const JournalEntry& entry = content_.entries[first + row];
        paintRow(top + rowHeight_ * static_cast<double>(row + 1),
                 {QString::number(entry.number), QString::fromStdString(entry.concentration),
                  QString::fromStdString(entry.reading), remarkFor(entry)});
    }

    // The rules: round the table, under the header thicker, between the rows and columns.
    const double bottom = top + rowHeight_ * static_cast<double>(count + 1);
    const double thin = points(*painter.device(), 0.5);
    painter.setPen(QPen(Qt::black, thin));
    for (std::size_t row = 2; row <= count; ++row) {
        const double y = top + rowHeight_ * static_cast<double>(row);
        painter.drawLine(QPointF(edges[0], y), QPointF(edges.back(), y));
    }
    for (std::size_t column = 1; column < columnCount; ++column)
        painter.drawLine(QPointF(edges[column], top), QPointF(edges[column], bottom));
    painter.setPen(QPen(Qt::black, thin * 2));
    painter.drawLine(QPointF(edges[0], top + rowHeight_), QPointF(edges.back(), top + rowHeight_));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(QPointF(edges[0], top), QPointF(edges.back(), bottom)));
    return bottom;
}

void ProtocolPages::paintGraph(QPainter& painter, double top) const
{
    const QFontMetricsF body(bodyFont_, painter.device());
    QFont heading = bodyFont_;
    heading.setBold(true);
    painter.setFont(heading);
    painter.drawText(QRectF(area_.left(), top, area_.width(), body.lineSpacing()),
                     Qt::AlignLeft | Qt::AlignTop, graphTitle());
    top += body.lineSpacing() * 1.5;
    const QRectF graphArea(area_.left(), top, area_.width(), graphAreaHeight_);
    const GraphWork* work = content_.work;
    const CalibrationLine line = work ? work->line : CalibrationLine::Fitted;
    std::optional<GraphReading> reading;
    if (work && work->check) {
        if (const auto found = readConcentration(fit_, work->check->reading, line))
            reading = GraphReading{work->check->reading, found->concentration};
    }
    drawCalibrationGraph(
        painter, graphArea,
        {&data_, &fit_, reading, content_.decimalSeparator, line == CalibrationLine::ThroughOrigin},
        graphFont_);
    top = graphArea.bottom() + body.lineSpacing() * 0.5;
    painter.setFont(graphFont_);
    painter.setPen(Qt::black);
    const QFontMetricsF small(graphFont_, painter.device());
    const double width = columnWidth(small);
    double bottom = top;
    const auto columns = figureColumns();
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const double left = column == 0 ? area_.left() : area_.right() - width;
        double y = top;
        for (const QString& text : columns[column]) {
            const double height = figureHeight(small, text, width);
            painter.drawText(QRectF(left, y, width, height), figureFlags, text);
            y += height;
        }
        bottom = std::max(bottom, y);
    }
    top = bottom;

    // The conclusion, written by hand on ruled lines.
    top += body.lineSpacing() * 0.6;
    painter.setFont(heading);
    const double baseline = top + body.ascent();
    painter.drawText(QPointF(area_.left(), baseline), conclusion);
    painter.setPen(QPen(Qt::black, points(*painter.device(), 0.5)));
    const double after =
        area_.left() +
        QFontMetricsF(heading, painter.device()).horizontalAdvance(conclusion + QLatin1Char(' '));
    for (int i = 0; i < conclusionLines; ++i) {
        const double rule = baseline + body.descent() * 0.5 + body.lineSpacing() * 1.6 * i;
        painter.drawLine(QPointF(i == 0 ? after : area_.left(), rule),
                         QPointF(area_.right(), rule));
    }
}

QString ProtocolPages::remarkFor(const JournalEntry& entry) const
{
    const auto found = leftOutRows_.find(entry.number);
    return found == leftOutRows_.end()
               ? QString()
               : QString::fromStdString(CalibrationText::leftOutReason(found->second));
}

double ProtocolPages::columnWidth(const QFontMetricsF& metrics) const
{
    return (area_.width() - metrics.averageCharWidth() * 3) / 2;
}

std::array<QStringList, 2> ProtocolPages::figureColumns() const
{
    const char separator = content_.decimalSeparator;
    const auto add = [](QStringList& lines, const std::vector<std::string>& texts,
                        const QString& indent = {}) {
        for (const std::string& text : texts)
            lines << indent + QString::fromStdString(text);
    };
    QStringList figures;
    add(figures, CalibrationText::summary(fit_, separator));
    add(figures, CalibrationText::warnings(fit_, data_.points, separator));
    QStringList lines;
    if (!data_.leftOut.empty()) {
        if (data_.leftOut.size() <= leftOutListed) {
            lines << QString::fromUtf8(CalibrationText::LEFT_OUT_HEADING);
            add(lines, CalibrationText::leftOut(data_.leftOut), QStringLiteral("    "));
        } else {
            lines << QStringLiteral("Не учтено записей: %1, каждая отмечена в таблице с причиной.")
                         .arg(data_.leftOut.size());
        }
    }
    const GraphWork* work = content_.work;
    if (!work || !fit_.hasLine())
        return {figures, lines};
    const CalibrationLine line = work->line;
    if (work->check) {
        const GraphWork::Check& check = *work->check;
        lines << QStringLiteral("Задание: D = %1 усл. ед.")
                     .arg(QString::fromStdString(
                         NumberText::formatDecimal(check.reading, separator)));
        lines << QStringLiteral("Ответ студента по графику: C = %1 моль/л").arg(check.answerText);
        const std::vector<std::string> computed =
            CalibrationText::reading(fit_, check.reading, separator, line);
        for (std::size_t i = 0; i < computed.size(); ++i)
            lines << (i == 0 ? QStringLiteral("Расчёт: ") : QString()) +
                         QString::fromStdString(computed[i]);
        if (const auto result = checkAnswer(fit_, data_.points, check.reading, check.answer, line))
            add(lines, CalibrationText::verdict(*result, separator));
    } else if (work->taskReading) {
        lines << QStringLiteral("Задание: D = %1 усл. ед.; ответ в программе не проверялся.")
                     .arg(*work->taskReading);
    }
    return {figures, lines};
}

void ProtocolPages::paintPage(QPainter& painter, int page) const
{
    painter.save();
    painter.setPen(Qt::black);
    double top = area_.top();
    if (page < tablePages_) {
        if (page == 0)
            top = paintHeading(painter);
        const auto [first, count] = rowsOn(page);
        top = paintTable(painter, top, first, count);
    }
    if (graphAreaHeight_ > 0.0 && page == pageCount_ - 1)
        paintGraph(painter, graphOwnPage_
                                ? area_.top()
                                : top + QFontMetricsF(bodyFont_, painter.device()).lineSpacing());
    const QString footer = pageFooter(page + 1, pageCount_);
    if (!footer.isEmpty()) {
        painter.setFont(bodyFont_);
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(area_.left(), area_.bottom() - footerHeight_, area_.width(), footerHeight_),
            Qt::AlignHCenter | Qt::AlignBottom, footer);
    }
    painter.restore();
}

PrintOutcome paintProtocol(const ProtocolPages& pages, QPagedPaintDevice& device, int fromPage,
                           int toPage, const std::function<bool(int, int)>& progress)
{
    const int first = std::clamp(fromPage, 1, pages.pageCount());
    const int last = toPage < 1 ? pages.pageCount() : std::clamp(toPage, first, pages.pageCount());
    QPainter painter;
    if (!painter.begin(&device))
        return PrintOutcome::Failed;
    for (int page = first; page <= last; ++page) {
        if (progress && !progress(page, last)) {
            painter.end();
            return PrintOutcome::Cancelled;
        }
        if (page > first)
            device.newPage();
        pages.paintPage(painter, page - 1);
    }
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

QString printProtocol(const ProtocolContent& content, QPrinter& printer, QWidget* window)
{
    std::unique_ptr<QProgressDialog> progress;
    const auto report = [&](int page, int count) {
        if (count < progressFromPages)
            return true;
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(window);
            progress->setWindowTitle(QStringLiteral("Печать протокола"));
            progress->setCancelButtonText(QStringLiteral("Отмена"));
            progress->setRange(0, count);
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
            // Esc only hides Qt's progress window and the printing goes on unseen.
            QObject::connect(progress.get(), &QDialog::rejected, progress.get(),
                             &QProgressDialog::cancel);
            progress->show();
        }
        progress->setLabelText(pageOf(page, count));
        progress->setValue(page - 1); // also lets the window handle its events
        return !progress->wasCanceled();
    };
    const int from = printer.fromPage();
    const int to = printer.toPage();

    // A PDF file is made in memory and written through the safe save: Qt's own
    // PDF output writes the file in place, and a full disk would leave an
    // earlier file cut, with nothing said.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        PrintOutcome outcome = PrintOutcome::Failed;
        {
            QPdfWriter pdf(&buffer);
            pdf.setPageLayout(printer.pageLayout());
            pdf.setResolution(printer.resolution());
            pdf.setTitle(printer.docName());
            pdf.setCreator(printer.creator());
            const ProtocolPages pages(content, pdf);
            outcome = paintProtocol(pages, pdf, from, to, report);
        }
        if (outcome == PrintOutcome::Cancelled)
            return {};
        if (outcome == PrintOutcome::Failed)
            return notPrinted;
        return saveFile(printer.outputFileName(), bytes,
                        QStringLiteral("Протокол не сохранён в файл «%1»."));
    }
    const ProtocolPages pages(content, printer);
    switch (paintProtocol(pages, printer, from, to, report)) {
    case PrintOutcome::Printed:
        return {};
    case PrintOutcome::Cancelled:
        printer.abort();
        return {};
    case PrintOutcome::Failed:
        break;
    }
    return notPrinted;
}

QPageLayout protocolPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 15, 15),
                       QPageLayout::Millimeter);
}

void prepareProtocolPrinter(QPrinter& printer)
{
    printer.setDocName(protocolTitle);
    printer.setPageLayout(protocolPageLayout());
}

} // namespace photometer::ui
