#include "protocol.h"

#include "calibrationgraph.h"
#include "lessonwork.h"
#include "numbertext.h"
#include "platformservices.h"
#include "safesave.h"
#include "studentdialog.h"
#include "windowtoolkit.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace photometer::ui {

namespace {

// A column of the table: its heading, the share of the width it takes, and
// its cell for an entry, given the remark on an entry left out.
struct TableColumn {
    std::string_view heading;
    double share;
    QString (*cell)(const JournalEntry& entry, const QString& remark);
};
constexpr std::array<TableColumn, 4> tableColumns{{
    {JournalTable::HEADER[0], 0.12,
     [](const JournalEntry& entry, const QString&) { return QString::number(entry.number); }},
    {JournalTable::HEADER[1], 0.26,
     [](const JournalEntry& entry, const QString&) {
         return QString::fromStdString(entry.concentration);
     }},
    {JournalTable::HEADER[2], 0.2,
     [](const JournalEntry& entry, const QString&) {
         return QString::fromStdString(entry.reading);
     }},
    {"Не учтена", 0.42, [](const JournalEntry&, const QString& remark) { return remark; }},
}};
constexpr std::size_t columnCount = tableColumns.size();
// A protocol still painting after this long, or whose first pages foretell
// that it will take the longer time, shows its progress, with a button to
// stop, and from then on the window handles its events between pages: a page
// count would leave an old machine frozen on a protocol just under it.
constexpr double progressAfterSeconds = 0.05;
constexpr double progressForeseenSeconds = 0.1;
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
const QString teacherMark = QStringLiteral("Проверил:");
const QString mark = QStringLiteral("Оценка:");
// The graph with its residual plot under it, whose share leaves the graph
// itself 10 cm at the least: a teacher reads it with a ruler. On a page of its
// own it takes the room its figures leave, up to the most.
constexpr double graphLeastMillimetres = 125.0;
constexpr double graphMostMillimetres = 165.0;
constexpr double residualShare = 0.2;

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

double millimetres(const QPaintDevice& device, double mm)
{
    return mm * device.logicalDpiY() / 25.4;
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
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
    // The lesson and the variant under the date.
    if (content_.student.inLesson())
        headingHeight_ += body.lineSpacing();
    const bool named = !content_.student.name.isEmpty() || !content_.student.group.isEmpty();
    pageHeaderHeight_ = named ? body.lineSpacing() * 1.5 : 0.0;
    const double pageHeight = area_.height() - footerHeight_;
    const auto rowsIn = [&](double height) {
        return static_cast<std::size_t>(std::max(1.0, std::floor(height / rowHeight_ - 1e-9)));
    };
    rowsFirstPage_ = rowsIn(pageHeight - headingHeight_ - rowHeight_);
    rowsPerPage_ = rowsIn(pageHeight - pageHeaderHeight_ - rowHeight_);
    const std::size_t entries = content_.entries.size();
    tablePages_ = 1;
    if (entries > rowsFirstPage_)
        tablePages_ +=
            static_cast<int>((entries - rowsFirstPage_ + rowsPerPage_ - 1) / rowsPerPage_);
    const std::size_t lastRows = rowsOn(tablePages_ - 1).second;
    const double used = (tablePages_ == 1 ? headingHeight_ : pageHeaderHeight_) +
                        rowHeight_ * static_cast<double>(lastRows + 1);
    if (fit_.hasLine()) {
        // The heading above the graph, its figures below it in two columns,
        // the conclusion's ruled lines and the teacher's mark under them.
        const QFontMetricsF small(graphFont_, &device);
        const double width = columnWidth(small);
        const auto [left, right] = figureColumns();
        const double above = body.lineSpacing() * 2.0;
        const double closing = body.lineSpacing() * (0.6 + 1.6 * (conclusionLines + 1.5));
        const double leftHeight = columnHeight(small, left, width);
        const double text = std::max(leftHeight, columnHeight(small, right, width));
        const double least = millimetres(device, graphLeastMillimetres);
        const double pageRoom = pageHeight - pageHeaderHeight_ - above;
        rightOnGraphPage_ = static_cast<std::size_t>(right.size());
        // Under the table where its least height fits with everything below it.
        graphOwnPage_ = pageHeight - used - body.lineSpacing() - above - text - closing < least;
        if (!graphOwnPage_) {
            graphAreaHeight_ = least;
        } else if (pageRoom - text - closing >= least) {
            graphAreaHeight_ = std::min(pageRoom - text - closing,
                                        millimetres(device, graphMostMillimetres));
        } else {
            // The task's answers run on past the graph's page, in the page's width.
            graphAreaHeight_ = least;
            const double room = pageRoom - least - body.lineSpacing() * 0.5;
            double y = 0.0;
            rightOnGraphPage_ = 0;
            while (rightOnGraphPage_ < static_cast<std::size_t>(right.size()) &&
                   y + figureHeight(small, right[int(rightOnGraphPage_)], width) <= room)
                y += figureHeight(small, right[int(rightOnGraphPage_++)], width);
            const auto lines = static_cast<std::size_t>(right.size());
            const bool allBeside = rightOnGraphPage_ == lines;
            if (allBeside && room - std::max(leftHeight, y) >= closing) {
                // The conclusion under them on the graph's page.
            } else if (allBeside && pageHeight - used - body.lineSpacing() >= closing) {
                conclusionUnderTable_ = true;
            } else {
                // Page after page, the conclusion under the last line or on a page of its own.
                const double fullRoom = pageHeight - pageHeaderHeight_;
                double onPage = 0.0;
                for (std::size_t i = rightOnGraphPage_; i < lines; ++i) {
                    const double height = figureHeight(small, right[int(i)], area_.width());
                    if (continued_.empty() || onPage + height > fullRoom) {
                        continued_.push_back({i, 0});
                        onPage = 0.0;
                    }
                    ++continued_.back().second;
                    onPage += height;
                }
                if (continued_.empty() || onPage + closing > fullRoom)
                    continued_.push_back({lines, 0});
            }
        }
    }
    pageCount_ = tablePages_ + (graphOwnPage_ ? 1 : 0) + static_cast<int>(continued_.size());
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
    const double nameAt = area_.left() + body.horizontalAdvance(student) + gap;
    const double groupValueAt = groupAt + body.horizontalAdvance(group) + gap;
    // What was typed stands on the lines, which stay for a correction by hand.
    painter.drawText(QPointF(nameAt + gap, baseline),
                     body.elidedText(content_.student.name, Qt::ElideRight,
                                     groupAt - gap * 4 - nameAt));
    painter.drawText(QPointF(groupValueAt + gap, baseline),
                     body.elidedText(content_.student.group, Qt::ElideRight,
                                     area_.right() - groupValueAt - gap));
    painter.setPen(QPen(Qt::black, points(*painter.device(), 0.5)));
    const double rule = baseline + body.descent() * 0.5;
    painter.drawLine(QPointF(nameAt, rule), QPointF(groupAt - gap * 3, rule));
    painter.drawLine(QPointF(groupValueAt, rule), QPointF(area_.right(), rule));
    top += body.lineSpacing() * 2;

    painter.drawText(QRectF(area_.left(), top, area_.width(), body.lineSpacing()),
                     Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Напечатано %1")
                         .arg(content_.printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    top += body.lineSpacing();
    if (content_.student.inLesson()) {
        painter.drawText(
            QRectF(area_.left(), top, area_.width(), body.lineSpacing()),
            Qt::AlignLeft | Qt::AlignTop,
            body.elidedText(
                QStringLiteral("Код урока: %1").arg(content_.student.lessonCode) +
                    (content_.student.variant.isEmpty()
                         ? QString()
                         : QStringLiteral("    Вариант: %1").arg(content_.student.variant)),
                Qt::ElideMiddle, area_.width()));
        top += body.lineSpacing();
    }
    painter.drawText(QRectF(area_.left(), top, area_.width(), body.lineSpacing()),
                     Qt::AlignLeft | Qt::AlignTop,
                     body.elidedText(workTitle, Qt::ElideRight, area_.width()));
    return area_.top() + headingHeight_;
}

double ProtocolPages::paintPageHeader(QPainter& painter) const
{
    if (pageHeaderHeight_ <= 0.0)
        return area_.top();
    const QFontMetricsF body(bodyFont_, painter.device());
    painter.setFont(bodyFont_);
    QString text = QStringLiteral("Студент: %1").arg(content_.student.name);
    if (!content_.student.group.isEmpty())
        text += QStringLiteral(", группа %1").arg(content_.student.group);
    painter.drawText(QRectF(area_.left(), area_.top(), area_.width(), body.lineSpacing()),
                     Qt::AlignRight | Qt::AlignTop,
                     body.elidedText(text, Qt::ElideRight, area_.width()));
    return area_.top() + pageHeaderHeight_;
}

double ProtocolPages::paintTable(QPainter& painter, double top, std::size_t first,
                                 std::size_t count) const
{
    const QFontMetricsF body(bodyFont_, painter.device());
    std::array<double, columnCount + 1> edges{area_.left()};
    for (std::size_t column = 0; column < columnCount; ++column)
        edges[column + 1] = edges[column] + area_.width() * tableColumns[column].share;
    edges.back() = area_.right();
    const double padding = body.averageCharWidth();

    const auto paintRow = [&](double rowTop, const auto& textOf) {
        for (std::size_t column = 0; column < columnCount; ++column) {
            const QRectF cell(edges[column] + padding, rowTop,
                              edges[column + 1] - edges[column] - 2 * padding, rowHeight_);
            // A text wider than its column is cut with an ellipsis: rows keep one height.
            painter.drawText(
                cell, Qt::AlignCenter,
                body.elidedText(textOf(tableColumns[column]), Qt::ElideRight, cell.width()));
        }
    };
    QFont bold = bodyFont_;
    bold.setBold(true);
    painter.setFont(bold);
    paintRow(top, [](const TableColumn& column) { return QString::fromUtf8(column.heading); });
    painter.setFont(bodyFont_);
    for (std::size_t row = 0; row < count; ++row) {
        const JournalEntry& entry = content_.entries[first + row];
        const QString remark = remarkFor(entry);
        paintRow(top + rowHeight_ * static_cast<double>(row + 1),
                 [&](const TableColumn& column) { return column.cell(entry, remark); });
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
    // The reading of the last task whose answer may be shown.
    std::optional<GraphReading> reading;
    for (std::size_t draw = work ? work->taskDraws.size() : 0; draw-- > 0;) {
        if (!work->revealed(draw))
            continue;
        if (const auto found = readConcentration(fit_, work->taskDraws[draw], line))
            reading = GraphReading{double(work->taskDraws[draw]), found->concentration};
        break;
    }
    drawCalibrationGraph(
        painter, graphArea,
        {&data_, &fit_, reading, content_.decimalSeparator, line == CalibrationLine::ThroughOrigin,
         residualShare},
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
        const auto shown = column == 0 ? std::size_t(columns[column].size()) : rightOnGraphPage_;
        for (std::size_t i = 0; i < shown; ++i) {
            const QString& text = columns[column][int(i)];
            const double height = figureHeight(small, text, width);
            painter.drawText(QRectF(left, y, width, height), figureFlags, text);
            y += height;
        }
        bottom = std::max(bottom, y);
    }
    if (continued_.empty() && !conclusionUnderTable_)
        paintConclusion(painter, bottom);
}

double ProtocolPages::paintContinued(QPainter& painter, double top, int index) const
{
    painter.setFont(graphFont_);
    painter.setPen(Qt::black);
    const QFontMetricsF small(graphFont_, painter.device());
    const QStringList right = figureColumns()[1];
    const auto [first, count] = continued_[static_cast<std::size_t>(index)];
    for (std::size_t i = first; i < first + count; ++i) {
        const QString& text = right[int(i)];
        const double height = figureHeight(small, text, area_.width());
        painter.drawText(QRectF(area_.left(), top, area_.width(), height), figureFlags, text);
        top += height;
    }
    return top;
}

void ProtocolPages::paintConclusion(QPainter& painter, double top) const
{
    const QFontMetricsF body(bodyFont_, painter.device());
    QFont heading = bodyFont_;
    heading.setBold(true);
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
    // The teacher's mark, under the conclusion.
    const QFontMetricsF bold(heading, painter.device());
    const double markLine = baseline + body.lineSpacing() * 1.6 * (conclusionLines + 0.4);
    const double rule = markLine + body.descent() * 0.5;
    const double markAt = area_.left() + area_.width() * 0.55;
    painter.drawText(QPointF(area_.left(), markLine), teacherMark);
    painter.drawText(QPointF(markAt, markLine), mark);
    const double gap = bold.horizontalAdvance(QLatin1Char(' '));
    painter.drawLine(QPointF(area_.left() + bold.horizontalAdvance(teacherMark) + gap, rule),
                     QPointF(markAt - gap * 3, rule));
    painter.drawLine(QPointF(markAt + bold.horizontalAdvance(mark) + gap, rule),
                     QPointF(area_.right(), rule));
}

QString ProtocolPages::remarkFor(const JournalEntry& entry) const
{
    const auto found = leftOutRows_.find(entry.number);
    return found == leftOutRows_.end()
               ? QString()
               : fromStd(CalibrationText::leftOutReason(found->second).shown);
}

double ProtocolPages::columnWidth(const QFontMetricsF& metrics) const
{
    return (area_.width() - metrics.averageCharWidth() * 3) / 2;
}

std::array<QStringList, 2> ProtocolPages::figureColumns() const
{
    const char separator = content_.decimalSeparator;
    const auto add = [](QStringList& lines, const std::vector<CalibrationText::Phrase>& texts,
                        const QString& indent = {}) {
        for (const CalibrationText::Phrase& text : texts)
            lines << indent + fromStd(text.shown);
    };
    QStringList figures;
    add(figures, CalibrationText::summary(fit_, separator, data_.leftOutByHand.size()));
    add(figures, CalibrationText::warnings(fit_, data_.points, separator));
    const GraphWork* work = content_.work;
    // The entries left out under the figures, the task and its answers beside them.
    if (!data_.leftOut.empty()) {
        if (data_.leftOut.size() <= leftOutListed) {
            figures << QString::fromStdString(CalibrationText::leftOutHeading(true).shown);
            add(figures, CalibrationText::leftOut(data_.leftOut, separator),
                QStringLiteral("    "));
        } else {
            figures << QStringLiteral("Не учтено записей: %1, каждая отмечена в таблице с причиной.")
                           .arg(data_.leftOut.size());
        }
    }
    QStringList lines;
    if (!work || !fit_.hasLine())
        return {figures, lines};
    // What the student decided about a point the program doubted.
    for (std::size_t i = 0; i < data_.points.size() && i < fit_.possibleOutliers.size(); ++i)
        if (fit_.possibleOutliers[i] && work->keptOnPurpose.contains(data_.points[i].number))
            lines << QStringLiteral("Точка № %1 похожа на промах, но оставлена студентом нарочно.")
                         .arg(data_.points[i].number);
    if (fit_.rSquared && *fit_.rSquared < LOOSE_FIT && work->looseFitKept == work->leftOutByHand)
        lines << QStringLiteral("Точки оставлены студентом как есть нарочно, хотя r² меньше %1.")
                     .arg(fromStd(NumberText::formatDecimal(LOOSE_FIT, separator)));

    // The time and the answer before the verdict's first line.
    const auto addAttempt = [&lines](const GraphWork::Attempt& attempt, const QString& what) {
        for (std::size_t i = 0; i < attempt.verdict.size(); ++i)
            lines << (i == 0 ? QStringLiteral("    %1  %2C = %3 моль/л. ")
                                   .arg(attempt.at.toString(QStringLiteral("HH:mm:ss")), what,
                                        attempt.answerText)
                             : QStringLiteral("        ")) +
                         fromStd(attempt.verdict[i].shown);
    };
    if (content_.student.inLesson()) {
        // The control's reading and every answer for it; nothing of its true
        // concentration, which the student is to find.
        if (const auto reading = lastControlReading(content_.entries))
            lines << QStringLiteral("Контрольный раствор: D = %1 усл. ед.").arg(*reading);
        else
            lines << QStringLiteral("Контрольный раствор: в записях нет.");
        for (const GraphWork::Attempt& attempt : work->attempts)
            if (attempt.control && attempt.draw < work->controlReadings.size())
                addAttempt(attempt,
                           QStringLiteral("D = %1, ").arg(work->controlReadings[attempt.draw]));
        if (work->solved(0, true))
            lines << QStringLiteral("    Контрольный раствор определён: ответ верен.");
        else if (work->revealed(0, true))
            lines << QStringLiteral("    Контрольный раствор не определён: %1 неверных ответа.")
                         .arg(work->wrongAnswers(0, true));
        else if (work->lastAttempt(0, true))
            lines << QStringLiteral("    Верного ответа пока нет.");
        else
            lines << QStringLiteral("    Ответ для контрольного раствора не проверялся.");
    }
    if (work->taskDraws.empty()) {
        lines << QStringLiteral("Задание: окно «Задание» не открывалось, ответ не проверялся.");
        return {figures, lines};
    }
    // Every D drawn, in order: a value fished for shows.
    QStringList draws;
    for (std::size_t draw = 0; draw < work->taskDraws.size(); ++draw)
        draws << QString::number(work->taskDraws[draw]) +
                     (work->lastAttempt(draw) ? QStringLiteral(" (ответ проверялся)") : QString());
    lines << QStringLiteral("Задание: окно «Задание» выдало по порядку D, усл. ед.: %1.")
                 .arg(draws.join(QStringLiteral(", ")));
    const CalibrationLine line = work->line;
    for (std::size_t draw = 0; draw < work->taskDraws.size(); ++draw) {
        if (!work->lastAttempt(draw))
            continue;
        const int reading = work->taskDraws[draw];
        lines << QStringLiteral("Ответы для D = %1:").arg(reading);
        for (const GraphWork::Attempt& attempt : work->attempts)
            if (!attempt.control && attempt.draw == draw)
                addAttempt(attempt, QString());
        if (work->solved(draw))
            lines << QStringLiteral("    Задание выполнено.");
        else if (work->revealed(draw))
            lines << QStringLiteral("    Задание не выполнено: %1 неверных ответа.")
                         .arg(work->wrongAnswers(draw));
        else
            lines << QStringLiteral("    Верного ответа пока нет.");
        // A protocol printed midway must not give away what the window keeps back.
        if (!work->revealed(draw))
            continue;
        const std::vector<CalibrationText::Phrase> computed =
            CalibrationText::reading(fit_, reading, separator, line);
        for (std::size_t i = 0; i < computed.size(); ++i)
            lines << QStringLiteral("    ") + (i == 0 ? QStringLiteral("Расчёт: ") : QString()) +
                         fromStd(computed[i].shown);
        const GraphWork::Attempt* last = work->lastAttempt(draw);
        const auto answer = NumberText::parseDecimal(last->answerText.toStdString(), separator);
        if (const auto result =
                checkAnswer(fit_, data_.points, reading, answer.value_or(0.0), line))
            lines << QStringLiteral("    ") + fromStd(CalibrationText::tolerance(*result, separator).shown);
    }
    if (const std::size_t current = *work->currentDraw(); !work->lastAttempt(current))
        lines << QStringLiteral("Для последнего D = %1 ответ в программе не проверялся.")
                     .arg(work->taskDraws[current]);
    return {figures, lines};
}

void ProtocolPages::paintPage(QPainter& painter, int page) const
{
    painter.save();
    painter.setPen(Qt::black);
    double top = area_.top();
    if (page > 0)
        top = paintPageHeader(painter);
    if (page < tablePages_) {
        if (page == 0)
            top = paintHeading(painter);
        const auto [first, count] = rowsOn(page);
        top = paintTable(painter, top, first, count);
        if (conclusionUnderTable_ && page == tablePages_ - 1)
            paintConclusion(painter, top + QFontMetricsF(bodyFont_, painter.device()).lineSpacing());
    }
    const int graphPage = pageCount_ - 1 - static_cast<int>(continued_.size());
    if (graphAreaHeight_ > 0.0 && page == graphPage)
        paintGraph(painter, graphOwnPage_
                                ? top
                                : top + QFontMetricsF(bodyFont_, painter.device()).lineSpacing());
    if (graphAreaHeight_ > 0.0 && page > graphPage) {
        top = paintContinued(painter, top, page - graphPage - 1);
        if (page == pageCount_ - 1)
            paintConclusion(painter, top);
    }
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

Message printProtocol(const ProtocolContent& content, Printer& printer, QWidget* window,
                      PlatformServices& services)
{
    std::unique_ptr<QProgressDialog> progress;
    const double start = services.clockSeconds();
    int reported = 0;
    const auto report = [&](int page, int count) {
        ++reported;
        if (!progress) {
            const double elapsed = services.clockSeconds() - start;
            const int painted = reported - 1;
            const int toPaint = count - page + reported;
            if (elapsed < progressAfterSeconds &&
                (painted == 0 || elapsed / painted * toPaint < progressForeseenSeconds))
                return true;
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
    if (const QString pdfFile = printer.pdfFileName(); !pdfFile.isEmpty()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        PrintOutcome outcome = PrintOutcome::Failed;
        {
            QPdfWriter pdf(&buffer);
            pdf.setPageLayout(printer.pageLayout());
            pdf.setResolution(printer.resolution());
            pdf.setTitle(printer.documentName());
            const ProtocolPages pages(content, pdf);
            outcome = paintProtocol(pages, pdf, from, to, report);
        }
        if (outcome == PrintOutcome::Cancelled)
            return {};
        if (outcome == PrintOutcome::Failed)
            return plainly(notPrinted);
        if (progress)
            QCoreApplication::processEvents(); // between the PDF's last part and its write
        return saveFile(pdfFile, bytes, QStringLiteral("Протокол не сохранён в файл %1."));
    }
    QPagedPaintDevice& device = printer.device();
    const ProtocolPages pages(content, device);
    switch (paintProtocol(pages, device, from, to, report)) {
    case PrintOutcome::Printed:
        return {};
    case PrintOutcome::Cancelled:
        printer.abort();
        return {};
    case PrintOutcome::Failed:
        break;
    }
    return plainly(notPrinted);
}

QString printModuleFault(PlatformServices::PrinterChoice::Outcome outcome,
                         const QString& document)
{
    using Outcome = PlatformServices::PrinterChoice::Outcome;
    switch (outcome) {
    case Outcome::NoModule:
        return QStringLiteral("%1 не напечатать: не найден модуль печати программы.")
            .arg(document);
    case Outcome::BrokenModule:
        return QStringLiteral("%1 не напечатать: модуль печати программы повреждён; "
                              "установите программу заново.")
            .arg(document);
    case Outcome::Chosen:
    case Outcome::Cancelled:
        break;
    }
    return {};
}

QPageLayout protocolPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 15, 15),
                       QPageLayout::Millimeter);
}

PrintDocument protocolDocument(const StudentName& student)
{
    return {protocolName(student), protocolPageLayout(), QStringLiteral("Печать результатов")};
}

} // namespace photometer::ui
