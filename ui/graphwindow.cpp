#include "graphwindow.h"

#include "accessibility.h"
#include "controls.h"
#include "journalexport.h"
#include "numbertext.h"
#include "platformservices.h"
#include "windowtoolkit.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <QSvgGenerator>

namespace photometer::ui {

namespace {

// Geometry in twips.
namespace layout {
constexpr int clientWidth = 10350;
constexpr int clientHeight = 6240;

constexpr TwipsRect plot{120, 120, 6480, 5985};
constexpr TwipsRect figures{6720, 120, 3510, 2655};
constexpr TwipsRect leftOut{6720, 2835, 3510, 1035};
constexpr TwipsRect readingCaption{6720, 4005, 495, 255};
constexpr TwipsRect readingBox{7215, 3930, 855, 375};
constexpr TwipsRect findButton{8175, 3930, 1215, 375};
constexpr TwipsRect answer{6720, 4410, 3510, 795};
constexpr TwipsRect listenButton{6720, 5265, 1935, 375};
constexpr TwipsRect saveButton{6720, 5730, 1935, 375};
constexpr TwipsRect closeButton{9015, 5730, 1215, 375};
} // namespace layout

const QString title = QStringLiteral("Градуировочный график");

// The window lists this many of the entries left out, and counts the rest.
constexpr std::size_t leftOutShown = 4;

// The type of the graph's figures on screen: a size up from the controls'.
QFont graphFont()
{
    return toolkitFont(Typeface::SansSerif, 9);
}

QString joined(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromStdString(line);
    return texts.join(QLatin1Char('\n'));
}

// A label that the focus reaches, so that a screen reader reads it, and that
// shows the focus as every control does.
class FigureLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

class PlotWidget final : public QWidget {
public:
    PlotWidget(QWidget* parent, const CalibrationGraph& graph)
        : QWidget(parent)
        , graph_(graph)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawCalibrationGraph(painter, rect(), graph_, graphFont());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const CalibrationGraph& graph_;
};

// The picture's size in pixels at scale 1: the plot's on screen.
QSize pictureSize()
{
    return toPixels(layout::plot).size();
}

} // namespace

QByteArray graphPicture(const CalibrationGraph& graph, bool png)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size = pictureSize();
    if (png) {
        constexpr int scale = 2;
        QImage image(size * scale, QImage::Format_RGB32);
        // Twice the pixels and twice the dots per inch: the type keeps its size.
        image.setDotsPerMeterX(qRound(96 / 0.0254 * scale));
        image.setDotsPerMeterY(qRound(96 / 0.0254 * scale));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            drawCalibrationGraph(painter, QRectF(QPointF(0, 0), image.size()), graph, graphFont());
        }
        image.save(&buffer, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        svg.setTitle(title);
        QPainter painter(&svg);
        drawCalibrationGraph(painter, QRectF(QPointF(0, 0), size), graph, graphFont());
    }
    return bytes;
}

GraphWindow::GraphWindow(std::span<const JournalEntry> entries, PlatformServices& services,
                         QString& saveFolder, QWidget* owner)
    : FixedDialog(owner, title, toPixels(layout::clientWidth, layout::clientHeight))
    , services_(services)
    , saveFolder_(saveFolder)
    , data_(calibrationData(entries, services.decimalSeparator()))
    , fit_(fitCalibration(data_.points))
{
    setObjectName(QStringLiteral("graph"));
    setBackground(*this, buttonFaceColor());
    const char separator = services.decimalSeparator();
    graph_ = {&data_, &fit_, std::nullopt, separator};

    plot_ = place(new PlotWidget(this, graph_), layout::plot, "plot");
    plot_->setAccessibleName(QStringLiteral("График: D от C"));

    figuresLabel_ = place(new FigureLabel(joined(CalibrationText::summary(fit_, separator)), this),
                          layout::figures, "figures");
    QString leftOut;
    if (!data_.leftOut.empty())
        leftOut = QString::fromUtf8(CalibrationText::LEFT_OUT_HEADING) + QLatin1Char('\n') +
                  joined(CalibrationText::leftOut(data_.leftOut, leftOutShown));
    leftOutLabel_ = place(new FigureLabel(leftOut, this), layout::leftOut, "leftOut");
    for (QLabel* label : {figuresLabel_, leftOutLabel_}) {
        label->setWordWrap(true);
        label->setMargin(3); // room for the focus ring
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Reached by Tab, so that a screen reader reads the figures.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setFocusPolicy(label->text().isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    }

    auto* caption =
        placeLabel(this, QStringLiteral("&D ="), layout::readingCaption, "readingCaption");
    caption->setTextFormat(Qt::PlainText);
    readingBox_ = place(new TextBox(QString(), this), layout::readingBox, "readingBox");
    readingBox_->setAlignment(Qt::AlignCenter);
    readingBox_->setMaxLength(20);
    readingBox_->setAccessibleName(QStringLiteral("Показание D задания"));
    caption->setBuddy(readingBox_);
    // A screen reader names the box by its label; a Russian voice reads "D" as
    // an English letter.
    caption->setAccessibleName(readingBox_->accessibleName());
    findButton_ =
        place(new QPushButton(QStringLiteral("&Найти C"), this), layout::findButton, "findButton");
    findButton_->setDefault(true);
    answerLabel_ = place(new QLabel(this), layout::answer, "answer");
    answerLabel_->setWordWrap(true);
    answerLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    answerLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    saveButton_ = place(new QPushButton(QStringLiteral("&Сохранить график..."), this),
                        layout::saveButton, "saveButton");
    closeButton_ = place(new QPushButton(QStringLiteral("&Закрыть"), this), layout::closeButton,
                         "closeButton");
    for (QPushButton* button : {saveButton_, closeButton_})
        button->setAutoDefault(false);
    const bool line = fit_.hasLine();
    readingBox_->setEnabled(line);
    findButton_->setEnabled(line);

    connect(findButton_, &QPushButton::clicked, this, &GraphWindow::findConcentration);
    connect(saveButton_, &QPushButton::clicked, this, &GraphWindow::saveGraph);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(readingBox_, findButton_);
    setTabOrder(findButton_, figuresLabel_);
    setTabOrder(figuresLabel_, leftOutLabel_);
    setTabOrder(leftOutLabel_, saveButton_);

    listenButton_ = place(new QPushButton(QStringLiteral("&Прослушать"), this),
                          layout::listenButton, "listenButton");
    listenButton_->setAutoDefault(false);
    listenButton_->setEnabled(!data_.points.empty());
    connect(listenButton_, &QPushButton::clicked, &listener_, &GraphListener::playGraph);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this), &QShortcut::activated,
            listenButton_, &QPushButton::click);
    listener_.stepPointsWithArrows(*listenButton_);
    setTabOrder(leftOutLabel_, listenButton_);
    setTabOrder(listenButton_, saveButton_);
    setTabOrder(saveButton_, closeButton_);
    (line ? static_cast<QWidget*>(readingBox_) : figuresLabel_)->setFocus();
}

void GraphWindow::say(const QString& text)
{
    // Through the owner: Orca says an announcement of a dialog after the
    // dialog's title and every label in it, all the figures again.
    announce(parentWidget() ? *parentWidget() : *static_cast<QWidget*>(this), text);
}

void GraphWindow::keyPressEvent(QKeyEvent* event)
{
    QDialog::keyPressEvent(event);
}

void GraphWindow::findConcentration()
{
    // The separator the entries were read with.
    const char separator = graph_.decimalSeparator;
    const std::optional<double> reading =
        NumberText::parseDecimal(readingBox_->text().toStdString(), separator);
    QString answer;
    if (!reading) {
        graph_.reading.reset();
        answer = QStringLiteral("Введите D числом, например 57.");
    } else {
        answer = joined(CalibrationText::reading(fit_, *reading, separator));
        if (const std::optional<ConcentrationReading> found = readConcentration(fit_, *reading))
            graph_.reading = GraphReading{*reading, found->concentration};
        else
            graph_.reading.reset();
    }
    answerLabel_->setText(answer);
    plot_->update();
    // Said as sentences: a line break is no pause to a speech synthesiser.
    say(QString(answer).replace(QLatin1Char('\n'), QLatin1String(". ")));
}

void GraphWindow::saveGraph()
{
    const QString path = services_.chooseSaveFile(
        this, suggestedSavePath(title + QStringLiteral(".svg"), saveFolder_),
        PlatformServices::SaveKind::Picture);
    if (path.isEmpty())
        return;
    saveFolder_ = QFileInfo(path).absolutePath();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("png")) {
        services_.showCriticalMessage(
            this, errorTitle(),
            QStringLiteral("График сохраняется рисунком SVG или PNG: имя файла должно "
                           "кончаться на .svg или .png."));
        return;
    }
    const QString failure = saveFile(path, graphPicture(graph_, suffix == QLatin1String("png")),
                                     QStringLiteral("График не сохранён в файл «%1»."));
    if (!failure.isEmpty()) {
        services_.showCriticalMessage(this, errorTitle(), failure);
        return;
    }
    say(QStringLiteral("График сохранён в файл «%1»").arg(QFileInfo(path).fileName()));
}

} // namespace photometer::ui
