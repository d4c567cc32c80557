#include "teacherpages.h"

#include "protocol.h"
#include "safesave.h"
#include "windowtoolkit.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <numeric>

namespace photometer::ui {

namespace {

const QString notPrinted = QStringLiteral("Страницы не удалось напечатать.");

QFont bodyFont()
{
    return toolkitFont(Typeface::Serif, 11);
}

QFont titleFont()
{
    return toolkitFont(Typeface::Serif, 15, true);
}

double points(const QPaintDevice& device, double pt)
{
    return pt * device.logicalDpiY() / 72.0;
}

std::size_t cardsPerPage()
{
    return TeacherPages::CARD_COLUMNS * TeacherPages::CARD_ROWS;
}

} // namespace

TeacherPages::TeacherPages(const TeacherTable& table, QPagedPaintDevice& device)
    : table_(table)
    , tableFont_(bodyFont())
{
    const QRect paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    area_ = QRectF(0, 0, paintRect.width(), paintRect.height());
    const QFontMetricsF body(bodyFont(), &device);
    const QFontMetricsF title(titleFont(), &device);
    headingHeight_ = title.lineSpacing() * 1.5 +
                     body.lineSpacing() * (static_cast<double>(table.heading.size()) + 0.5);
    footingHeight_ = table.footing.isEmpty()
                         ? 0.0
                         : body.lineSpacing() * (static_cast<double>(table.footing.size()) + 0.5);
    footerHeight_ = body.lineSpacing() * 2;
    layColumns(device);
    // Each page: the heading, the column headings, the rows, the footer; the
    // footing under the last.
    const double room = area_.height() - headingHeight_ - footerHeight_ - columnHeadingHeight_;
    rowsPerPage_ = std::max<std::size_t>(1, static_cast<std::size_t>(room / rowHeight_));
    const std::size_t rows = table.rows.size();
    tablePages_ = std::max(1, static_cast<int>((rows + rowsPerPage_ - 1) / rowsPerPage_));
    const std::size_t onLast = rows - static_cast<std::size_t>(tablePages_ - 1) * rowsPerPage_;
    if (footingHeight_ > 0.0 && static_cast<double>(onLast) * rowHeight_ + footingHeight_ > room)
        ++tablePages_;
    cardPages_ = static_cast<int>((table.cards.size() + cardsPerPage() - 1) / cardsPerPage());
}

void TeacherPages::layColumns(QPagedPaintDevice& device)
{
    // The headings on one line where the page has room, wrapped where not.
    bool wrapHeadings = false;
    const auto naturalWidths = [&](const QFont& font) {
        const QFontMetricsF metrics(font, &device);
        const double gap = metrics.averageCharWidth() * 2;
        std::vector<double> widths;
        for (int column = 0; column < table_.columns.size(); ++column) {
            const QString& heading = table_.columns[column];
            double widest = wrapHeadings ? 0.0 : metrics.horizontalAdvance(heading);
            for (const QString& word : heading.split(QLatin1Char(' ')))
                widest = std::max(widest, metrics.horizontalAdvance(word));
            for (const QStringList& row : table_.rows) {
                if (column < row.size())
                    widest = std::max(widest, metrics.horizontalAdvance(row[column]));
            }
            widths.push_back(widest + gap);
        }
        return widths;
    };
    const auto total = [](const std::vector<double>& widths) {
        return std::accumulate(widths.begin(), widths.end(), 0.0);
    };
    std::vector<double> widths = naturalWidths(tableFont_);
    if (total(widths) > area_.width()) {
        wrapHeadings = true;
        widths = naturalWidths(tableFont_);
    }
    for (double size = tableFont_.pointSizeF(); total(widths) > area_.width() && size > 6.5;) {
        size -= 0.5;
        tableFont_.setPointSizeF(size);
        widths = naturalWidths(tableFont_);
    }
    // The room left over to the first column, the names.
    if (!widths.empty() && total(widths) < area_.width())
        widths.front() += area_.width() - total(widths);
    // Past the smallest type, every column gives way alike; the texts are cut.
    const double scale = std::min(1.0, area_.width() / std::max(total(widths), 1.0));
    edges_ = {area_.left()};
    for (const double width : widths)
        edges_.push_back(edges_.back() + width * scale);

    const QFontMetricsF metrics(tableFont_, &device);
    rowHeight_ = metrics.lineSpacing() * 1.45;
    double headingLines = 1.0;
    for (int column = 0; column < table_.columns.size(); ++column) {
        const auto index = static_cast<std::size_t>(column);
        const double width = edges_[index + 1] - edges_[index] - metrics.averageCharWidth() * 1.2;
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6),
                                                   Qt::TextWordWrap, table_.columns[column]);
        headingLines = std::max(headingLines, std::round(needed.height() / metrics.lineSpacing()));
    }
    columnHeadingHeight_ = rowHeight_ + metrics.lineSpacing() * (headingLines - 1.0);
}

void TeacherPages::paintPage(QPainter& painter, int page) const
{
    painter.save();
    if (page < tablePages_)
        paintTablePage(painter, page);
    else
        paintCardPage(painter, page - tablePages_);
    const QString footer = pageFooter(page + 1, pageCount());
    if (!footer.isEmpty()) {
        painter.setFont(bodyFont());
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(area_.left(), area_.bottom() - footerHeight_, area_.width(), footerHeight_),
            Qt::AlignHCenter | Qt::AlignBottom, footer);
    }
    painter.restore();
}

void TeacherPages::paintTablePage(QPainter& painter, int page) const
{
    const QFontMetricsF body(bodyFont(), painter.device());
    const QFontMetricsF title(titleFont(), painter.device());
    painter.setPen(Qt::black);
    painter.setFont(titleFont());
    double y = area_.top();
    painter.drawText(QRectF(area_.left(), y, area_.width(), title.lineSpacing()),
                     Qt::AlignLeft | Qt::AlignTop, table_.title);
    y += title.lineSpacing() * 1.5;
    painter.setFont(bodyFont());
    for (const QString& line : table_.heading) {
        painter.drawText(QRectF(area_.left(), y, area_.width(), body.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignTop,
                         body.elidedText(line, Qt::ElideRight, area_.width()));
        y += body.lineSpacing();
    }
    const double top = area_.top() + headingHeight_;

    const std::size_t first = static_cast<std::size_t>(page) * rowsPerPage_;
    const std::size_t count =
        first < table_.rows.size() ? std::min(rowsPerPage_, table_.rows.size() - first) : 0;
    painter.setFont(tableFont_);
    const QFontMetricsF metrics(tableFont_, painter.device());
    const double pad = metrics.averageCharWidth() * 0.6;
    const auto cellRect = [&](std::size_t column, double cellTop, double height) {
        const double left = edges_[column] + pad;
        return QRectF(left, cellTop, edges_[column + 1] - left - pad, height);
    };
    for (std::size_t column = 0; column + 1 < edges_.size(); ++column)
        painter.drawText(cellRect(column, top, columnHeadingHeight_),
                         (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter |
                             Qt::TextWordWrap,
                         table_.columns[static_cast<int>(column)]);
    const double rowsTop = top + columnHeadingHeight_;
    for (std::size_t i = 0; i < count; ++i) {
        const QStringList& cells = table_.rows[first + i];
        for (std::size_t column = 0; column + 1 < edges_.size(); ++column) {
            const QRectF rect =
                cellRect(column, rowsTop + rowHeight_ * static_cast<double>(i), rowHeight_);
            const auto at = static_cast<int>(column);
            painter.drawText(rect,
                             (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                             metrics.elidedText(at < cells.size() ? cells[at] : QString(),
                                                Qt::ElideRight, rect.width()));
        }
    }
    const double bottom = rowsTop + rowHeight_ * static_cast<double>(count);
    const double thin = points(*painter.device(), 0.5);
    painter.setPen(QPen(Qt::black, thin));
    painter.drawLine(QPointF(edges_.front(), top), QPointF(edges_.back(), top));
    for (std::size_t line = 1; line <= count; ++line) {
        const double at = rowsTop + rowHeight_ * static_cast<double>(line);
        painter.drawLine(QPointF(edges_.front(), at), QPointF(edges_.back(), at));
    }
    for (const double edge : edges_)
        painter.drawLine(QPointF(edge, top), QPointF(edge, bottom));
    painter.setPen(QPen(Qt::black, thin * 2));
    painter.drawLine(QPointF(edges_.front(), rowsTop), QPointF(edges_.back(), rowsTop));

    if (page == tablePages_ - 1 && !table_.footing.isEmpty()) {
        painter.setPen(Qt::black);
        painter.setFont(bodyFont());
        double at = bottom + body.lineSpacing() * 0.5;
        for (const QString& line : table_.footing) {
            painter.drawText(QRectF(area_.left(), at, area_.width(), body.lineSpacing()),
                             Qt::AlignLeft | Qt::AlignTop,
                             body.elidedText(line, Qt::ElideRight, area_.width()));
            at += body.lineSpacing();
        }
    }
}

void TeacherPages::paintCardPage(QPainter& painter, int page) const
{
    const double width = area_.width() / CARD_COLUMNS;
    const double height = (area_.height() - footerHeight_) / CARD_ROWS;
    const QFontMetricsF body(bodyFont(), painter.device());
    const double pad = body.averageCharWidth();
    const std::size_t first = static_cast<std::size_t>(page) * cardsPerPage();
    const std::size_t last = std::min(table_.cards.size(), first + cardsPerPage());
    for (std::size_t i = first; i < last; ++i) {
        const StudentCard& card = table_.cards[i];
        const auto place = static_cast<int>(i - first);
        const QRectF cell(area_.left() + width * (place % CARD_COLUMNS),
                          area_.top() + height * (place / CARD_COLUMNS), width, height);
        // Dashed, to cut along.
        painter.setPen(QPen(Qt::black, points(*painter.device(), 0.5), Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        const QRectF inside = cell.adjusted(pad, pad, -pad, -pad);
        // The name whole, which the student types as it stands: a long one
        // in smaller type.
        QFont nameFont = bodyFont();
        nameFont.setBold(true);
        for (double size = nameFont.pointSizeF(); size > 7.0; size -= 0.5) {
            nameFont.setPointSizeF(size);
            if (QFontMetricsF(nameFont, painter.device()).horizontalAdvance(card.name) <=
                inside.width())
                break;
        }
        const QFontMetricsF nameMetrics(nameFont, painter.device());
        painter.setFont(nameFont);
        painter.drawText(
            QRectF(inside.left(), inside.top(), inside.width(), nameMetrics.lineSpacing()),
            Qt::AlignLeft | Qt::AlignTop,
            nameMetrics.elidedText(card.name, Qt::ElideRight, inside.width()));
        painter.setFont(bodyFont());
        const QString line =
            QStringLiteral("Класс: %1      Код урока: %2").arg(card.className, card.lessonCode);
        double top = inside.top() + nameMetrics.lineSpacing() * 1.3;
        for (const QString& text : {line, QStringLiteral("Вариант: %1").arg(card.variant)}) {
            painter.drawText(QRectF(inside.left(), top, inside.width(), body.lineSpacing()),
                             Qt::AlignLeft | Qt::AlignTop,
                             body.elidedText(text, Qt::ElideRight, inside.width()));
            top += body.lineSpacing();
        }
    }
}

namespace {

// false if the device could not be painted on.
bool paintAll(const TeacherTable& table, QPagedPaintDevice& device)
{
    const TeacherPages pages(table, device);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = 0; page < pages.pageCount(); ++page) {
        if (page > 0)
            device.newPage();
        pages.paintPage(painter, page);
    }
    return painter.end();
}

} // namespace

QPageLayout teacherPageLayout(const TeacherTable& table)
{
    QPageLayout layout = protocolPageLayout();
    // The summary's ten columns would not go across a portrait page in type
    // a teacher reads.
    if (table.columns.size() > 6)
        layout.setOrientation(QPageLayout::Landscape);
    return layout;
}

Message printTeacherPages(const TeacherTable& table, QPagedPaintDevice& printer,
                          const QString& pdfFile)
{
    if (pdfFile.isEmpty())
        return paintAll(table, printer) ? Message() : plainly(notPrinted);
    // As the protocol's: a PDF made in memory and written through the safe
    // save, which Qt's own PDF output would write in place.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(printer.pageLayout());
        pdf.setResolution(printer.logicalDpiY());
        pdf.setTitle(table.title);
        painted = paintAll(table, pdf);
    }
    if (!painted)
        return plainly(notPrinted);
    return saveFile(pdfFile, bytes, QStringLiteral("Страницы не сохранены в файл %1."));
}

} // namespace photometer::ui
