#include "graphwindow.h"

#include "accessibility.h"
#include "controls.h"
#include "numbertext.h"
#include "numberwords.h"
#include "platformservices.h"
#include "plotwidget.h"
#include "pointsmodel.h"
#include "safesave.h"
#include "spokentext.h"
#include "windowtoolkit.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <QSvgGenerator>
#include <QTableView>
#include <QWindow>

#include <algorithm>

namespace photometer::ui {

namespace {

// Geometry in twips. The window takes its full size where the screen has room
// and shrinks to the screen where it has not; the plot gives way first.
namespace layout {
constexpr int clientWidth = 13500;
constexpr int clientHeight = 8400;
constexpr int margin = 120;
constexpr int spacing = 90;
constexpr int sideWidth = 4500;      // the figures, the table and the buttons
constexpr int plotMinimum = 3000;    // either way
constexpr int boxWidth = 855;        // the D and the answer
constexpr int answerLines = 3;       // the verdict's room, in lines of type
constexpr int leftOutHeight = 900;   // the list of entries left out, which scrolls
constexpr int tableMinimum = 1500;   // a few rows, the rest by scrolling
constexpr int figuresMinimum = 1500; // a few lines, the rest by scrolling
// What a window manager's frame is foreseen to take where the owner's is not known.
constexpr int frameWidth = 150;
constexpr int frameHeight = 600;
// A saved picture.
constexpr int pictureWidth = 6480;
constexpr int pictureHeight = 5985;
} // namespace layout

QString shownText(const std::vector<CalibrationText::Phrase>& lines)
{
    QStringList texts;
    for (const CalibrationText::Phrase& line : lines)
        texts << QString::fromStdString(line.shown);
    return texts.join(QLatin1Char('\n'));
}

QString spokenText(const std::vector<CalibrationText::Phrase>& lines)
{
    return QString::fromStdString(CalibrationText::spoken(lines));
}

// A number typed with either mark, as the box reads it, in the regional one.
QString typedDecimal(QString typed, char separator)
{
    return typed.trimmed()
        .replace(QLatin1Char('.'), QLatin1Char(separator))
        .replace(QLatin1Char(','), QLatin1Char(separator));
}

CalibrationText::Phrase phrase(const QString& shown, const QString& spoken)
{
    return {shown.toStdString(), spoken.toStdString()};
}

// A label that the focus reaches, so that a screen reader reads it, and that
// shows the focus as every control does.
class FigureLabel final : public QLabel {
    Q_OBJECT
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

// A scroll area that asks for the height its wrapped text needs at its width.
class TextArea final : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const QSize hint = QScrollArea::sizeHint();
        const QWidget* text = widget();
        if (!text || !text->hasHeightForWidth())
            return hint;
        return {hint.width(), text->heightForWidth(viewport()->width()) + 2 * frameWidth()};
    }
};

// The picture's size in pixels at scale 1.
QSize pictureSize()
{
    return toPixels(layout::pictureWidth, layout::pictureHeight);
}

// The window's size: its own where the screen has room, the screen's where not.
QSize fittedSize(const QWidget* owner)
{
    const QSize full = toPixels(layout::clientWidth, layout::clientHeight);
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return full;
    // The owner's frame is the one this window will get; before a window
    // manager has framed it, a usual one is foreseen.
    const QWindow* handle = owner ? owner->windowHandle() : nullptr;
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const QSize foreseen = frame.isNull()
                               ? toPixels(layout::frameWidth, layout::frameHeight)
                               : QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    return full.boundedTo(screen->availableGeometry().size() - foreseen);
}

} // namespace

namespace {

// The table of points: Space on a row leaves its point out or takes it back.
class PointsTable final : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

signals:
    void spacePressed(int row);
    void shiftSpacePressed(int row);
    void enterPressed(int row);

protected:
    // Tab into the table reads a row, as the arrows do. Set only then: a
    // current row from the opening on cost 100 000 entries a second.
    void focusInEvent(QFocusEvent* event) override
    {
        if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
            selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QTableView::focusInEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
            currentIndex().isValid()) {
            emit spacePressed(currentIndex().row());
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ShiftModifier &&
            currentIndex().isValid()) {
            emit shiftSpacePressed(currentIndex().row());
            event->accept();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            currentIndex().isValid()) {
            emit enterPressed(currentIndex().row());
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

} // namespace

struct GraphWindow::Shown {
    CalibrationData data;
    CalibrationFit fit;
    CalibrationGraph graph; // of data and fit, once the window opens
};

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
        svg.setTitle(graphTitle());
        QPainter painter(&svg);
        drawCalibrationGraph(painter, QRectF(QPointF(0, 0), size), graph, graphFont());
    }
    return bytes;
}

GraphWindow::GraphWindow(std::span<const JournalEntry> entries, PlatformServices& services,
                         QString& saveFolder, GraphWork& work, QWidget* owner)
    : FixedDialog(owner, graphTitle(), fittedSize(owner), EscapeCloses::Yes)
    , entries_(entries.begin(), entries.end())
    , services_(services)
    , saveFolder_(saveFolder)
    , work_(work)
    , shown_(std::make_shared<Shown>())
    , data_(shown_->data)
    , fit_(shown_->fit)
    , graph_(shown_->graph)
{
    setObjectName(QStringLiteral("graph"));
    setBackground(*this, buttonFaceColor());
    const char separator = services.decimalSeparator();
    graph_ = {&data_, &fit_, std::nullopt, separator, work.line == CalibrationLine::ThroughOrigin};

    auto* columns = new QHBoxLayout(this);
    const int margin = twipsToPixels(layout::margin);
    columns->setContentsMargins(margin, margin, margin, margin);
    columns->setSpacing(twipsToPixels(layout::spacing));
    auto* left = new QVBoxLayout;
    left->setSpacing(twipsToPixels(layout::spacing));
    columns->addLayout(left, 1);

    plot_ = new PlotWidget(this, std::shared_ptr<const CalibrationGraph>(shown_, &graph_));
    plot_->setObjectName(QStringLiteral("plot"));
    plot_->setMinimumSize(toPixels(layout::plotMinimum, layout::plotMinimum));
    plot_->setAccessibleName(QStringLiteral("График показания от концентрации"));
    left->addWidget(plot_, 1);
    left->addLayout(buildReadingRow());
    // The check beside its outcome, which the row above leaves no room for on a small screen.
    auto* outcome = new QHBoxLayout;
    outcome->setSpacing(twipsToPixels(layout::spacing));
    outcome->addWidget(checkButton_, 0, Qt::AlignTop);
    // The outcome takes the room it needs, the plot giving way; on a small
    // screen it scrolls, never cut.
    auto* answerArea = new TextArea(this);
    answerArea->setObjectName(QStringLiteral("answerArea"));
    answerArea->setWidget(answerLabel_);
    answerArea->setWidgetResizable(true);
    answerArea->setFrameShape(QFrame::NoFrame);
    answerArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    answerArea->setFocusPolicy(Qt::NoFocus);
    answerArea->setMinimumHeight(answerLabel_->minimumHeight());
    outcome->addWidget(answerArea, 1);
    left->addLayout(outcome);
    columns->addLayout(buildSideColumn());

    connect(readingBox_, &QLineEdit::returnPressed, this, &GraphWindow::acceptReading);
    connect(answerBox_, &QLineEdit::returnPressed, this, &GraphWindow::checkAnswer);
    connect(checkButton_, &QPushButton::clicked, this, &GraphWindow::checkAnswer);
    connect(saveButton_, &QPushButton::clicked, this, &GraphWindow::saveGraph);
    connect(listenButton_, &QPushButton::clicked, &listener_, &GraphListener::playGraph);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this), &QShortcut::activated,
            listenButton_, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this,
            &GraphWindow::sayFigures);
    listener_.stepPointsWithArrows(*listenButton_);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(originBox_, &QCheckBox::toggled, this, [this](bool origin) {
        work_.line = origin ? CalibrationLine::ThroughOrigin : CalibrationLine::Fitted;
        graph_.originLine = origin;
        showCheck();
        plot_->update();
    });

    readWithWindowOnce(*figuresLabel_, *pointsTable_);
    readWithWindowOnce(*answerLabel_, *checkButton_);
    readWithWindowOnce(*savedLabel_, *saveButton_);

    setTabOrder(readingBox_, answerBox_);
    setTabOrder(answerBox_, checkButton_);
    setTabOrder(checkButton_, originBox_);
    setTabOrder(originBox_, controlBox_);
    setTabOrder(controlBox_, figuresLabel_);
    setTabOrder(figuresLabel_, pointsTable_);
    setTabOrder(pointsTable_, leftOutList_);
    setTabOrder(leftOutList_, saveButton_);
    setTabOrder(saveButton_, listenButton_);
    setTabOrder(listenButton_, closeButton_);

    connect(controlBox_, &QCheckBox::toggled, this, &GraphWindow::showTask);

    readJournal();
    refit();
    showTask();
    const bool answering = readingBox_->isEnabled() && !readingBox_->text().isEmpty();
    (answering ? static_cast<QWidget*>(readingBox_) : figuresLabel_)->setFocus();
}

GraphWindow::~GraphWindow() = default;

QHBoxLayout* GraphWindow::buildReadingRow()
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("readingRow"));
    row->setSpacing(twipsToPixels(layout::spacing));
    const auto caption = [&](const QString& text, const char* name, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromUtf8(name));
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(buddy);
        // A screen reader names the box by its label; a Russian voice reads
        // "D" and "C" as English letters.
        label->setAccessibleName(buddy->accessibleName());
        return label;
    };
    const auto box = [&](const char* name, const QString& accessibleName) {
        auto* edit = new TextBox(QString(), this);
        edit->setObjectName(QString::fromUtf8(name));
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(20);
        edit->setFixedWidth(twipsToPixels(layout::boxWidth));
        edit->setAccessibleName(accessibleName);
        return edit;
    };
    readingBox_ = box("readingBox", QStringLiteral("Показание задания"));
    // The task window's D, not the student's: what is checked is what was set.
    readingBox_->setReadOnly(true);
    answerBox_ =
        box("answerBox",
            QStringLiteral("Ваш ответ, концентрация в %1").arg(QString::fromUtf8(MOLAR_SPOKEN)));
    row->addWidget(caption(QStringLiteral("&D ="), "readingCaption", readingBox_));
    row->addWidget(readingBox_);
    row->addSpacing(twipsToPixels(layout::spacing));
    row->addWidget(caption(QStringLiteral("Ваш &ответ: C ="), "answerCaption", answerBox_));
    row->addWidget(answerBox_);
    auto* unit = new QLabel(QString::fromUtf8(MOLAR_SHOWN), this);
    unit->setAccessibleName(QString::fromUtf8(MOLAR_SPOKEN));
    // The box's name says the unit.
    readWithControlOnly(*unit, *answerBox_);
    row->addWidget(unit);
    row->addStretch(1);
    checkButton_ = new QPushButton(QStringLiteral("&Проверить"), this);
    checkButton_->setObjectName(QStringLiteral("checkButton"));

    answerLabel_ = new QLabel(this);
    answerLabel_->setObjectName(QStringLiteral("answer"));
    answerLabel_->setWordWrap(true);
    answerLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    answerLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    answerLabel_->setMinimumHeight(answerLabel_->fontMetrics().lineSpacing() * layout::answerLines);
    answerLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    return row;
}

QVBoxLayout* GraphWindow::buildSideColumn()
{
    auto* side = new QVBoxLayout;
    side->setObjectName(QStringLiteral("side"));
    side->setSpacing(twipsToPixels(layout::spacing));
    const int width = twipsToPixels(layout::sideWidth);

    // The figures scroll where the window is small: none is ever cut.
    figuresLabel_ = new FigureLabel(this);
    figuresLabel_->setObjectName(QStringLiteral("figures"));
    figuresLabel_->setWordWrap(true);
    figuresLabel_->setMargin(3); // room for the focus ring
    figuresLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reached by Tab, so that a screen reader reads the figures.
    figuresLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    figuresLabel_->setFocusPolicy(Qt::StrongFocus);
    auto* figuresArea = new QScrollArea(this);
    figuresArea->setObjectName(QStringLiteral("figuresArea"));
    figuresArea->setWidget(figuresLabel_);
    figuresArea->setWidgetResizable(true);
    figuresArea->setFrameShape(QFrame::NoFrame);
    figuresArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figuresArea->setFixedWidth(width);
    figuresArea->setMinimumHeight(twipsToPixels(layout::figuresMinimum));
    figuresArea->setFocusPolicy(Qt::NoFocus);
    side->addWidget(figuresArea, 4);

    points_ = new PointsModel(this, std::shared_ptr<const CalibrationData>(shown_, &data_),
                              std::shared_ptr<const CalibrationFit>(shown_, &fit_),
                              graph_.decimalSeparator);
    auto* table = new PointsTable(this);
    table->setObjectName(QStringLiteral("points"));
    table->setModel(points_);
    table->setAccessibleName(QStringLiteral(
        "Точки. Пробел исключает точку или возвращает её, Shift и пробел оставляет её нарочно"));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns as wide as the rows in view need: measuring every row cost a
    // journal of 1000 entries 50 ms at each opening.
    table->horizontalHeader()->setResizeContentsPrecision(0);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFixedWidth(width);
    table->setMinimumHeight(twipsToPixels(layout::tableMinimum));
    table->setTabKeyNavigation(false);
    pointsTable_ = table;
    connect(points_, &PointsModel::toggleRequested, this, &GraphWindow::togglePoint);
    connect(table, &PointsTable::spacePressed, this, &GraphWindow::togglePoint);
    connect(table, &PointsTable::shiftSpacePressed, this, &GraphWindow::keepOnPurpose);
    connect(table, &PointsTable::enterPressed, this, [this](int row) {
        listener_.playPointWithResidual(points_->point(row), points_->residual(row));
    });
    side->addWidget(table, 3);

    leftOutCaption_ = new QLabel(this);
    leftOutList_ = new QListWidget(this);
    leftOutList_->setObjectName(QStringLiteral("leftOut"));
    leftOutList_->setFixedWidth(width);
    leftOutList_->setMinimumHeight(twipsToPixels(layout::leftOutHeight));
    leftOutList_->setMaximumHeight(twipsToPixels(layout::leftOutHeight) * 2);
    // One line an entry, the list scrolling both ways: wrapped rows of
    // different heights cost a journal of 100 000 entries over a second to lay out.
    leftOutList_->setUniformItemSizes(true);
    leftOutList_->setAccessibleName(
        QString::fromStdString(CalibrationText::leftOutHeading(true).spoken));
    leftOutCaption_->setBuddy(leftOutList_);
    side->addWidget(leftOutCaption_);
    side->addWidget(leftOutList_, 1);

    originBox_ =
        new QCheckBox(QStringLiteral("Прямая через &начало координат, отсчёт по ней"), this);
    originBox_->setObjectName(QStringLiteral("originBox"));
    originBox_->setChecked(work_.line == CalibrationLine::ThroughOrigin);
    side->addWidget(originBox_);
    controlBox_ = new QCheckBox(QStringLiteral("Задание: &контрольный раствор, его D"), this);
    controlBox_->setObjectName(QStringLiteral("controlBox"));
    // A voice reads the colon out, and "D" as an English letter.
    controlBox_->setAccessibleName(QStringLiteral("Задание, контрольный раствор, его показание"));
    controlBox_->setChecked(true);
    controlBox_->setVisible(work_.currentControl().has_value());
    side->addWidget(controlBox_);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("buttons"));
    saveButton_ = new QPushButton(QStringLiteral("&Сохранить график..."), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveButton_->setAccessibleName(QStringLiteral("Сохранить график"));
    closeButton_ = new QPushButton(QStringLiteral("&Закрыть"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    listenButton_ = new QPushButton(QStringLiteral("Прос&лушать"), this);
    listenButton_->setObjectName(QStringLiteral("listenButton"));
    buttonRow->addWidget(saveButton_);
    buttonRow->addWidget(listenButton_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(closeButton_);
    side->addLayout(buttonRow);

    savedLabel_ = new QLabel(this);
    savedLabel_->setObjectName(QStringLiteral("saved"));
    savedLabel_->setWordWrap(true);
    savedLabel_->setFixedWidth(width);
    savedLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    savedLabel_->hide();
    side->addWidget(savedLabel_);

    // Enter presses the button that has the focus, whichever it is; in a box
    // it does the box's own step.
    for (QPushButton* button : {checkButton_, saveButton_, listenButton_, closeButton_})
        button->setAutoDefault(true);
    return side;
}

void GraphWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    FixedDialog::keyPressEvent(event);
}

void GraphWindow::readJournal()
{
    read_ = calibrationData(entries_, graph_.decimalSeparator);
    // Each entry is a point or left out, both lists in the journal's order.
    readOrder_.reserve(entries_.size());
    std::size_t point = 0;
    std::size_t other = 0;
    for (const JournalEntry& entry : entries_) {
        if (point < read_.points.size() && read_.points[point].number == entry.number &&
            (other == read_.leftOut.size() || read_.leftOut[other].number != entry.number))
            readOrder_.push_back({true, point++});
        else
            readOrder_.push_back({false, other++});
    }
}

void GraphWindow::refit()
{
    // As calibrationData would read the journal, from what was read at opening.
    data_.points.clear();
    data_.leftOutByHand.clear();
    data_.leftOut.clear();
    data_.points.reserve(read_.points.size());
    for (std::size_t entry = 0; entry < readOrder_.size(); ++entry) {
        const auto [isPoint, index] = readOrder_[entry];
        if (!isPoint) {
            data_.leftOut.push_back(read_.leftOut[index]);
            continue;
        }
        const CalibrationPoint& point = read_.points[index];
        if (!work_.leftOutByHand.contains(point.number)) {
            data_.points.push_back(point);
            continue;
        }
        data_.leftOutByHand.push_back(point);
        data_.leftOut.push_back(
            {point.number, entries_[entry].concentration, LeftOutReason::ByHand});
    }
    fit_ = fitCalibration(data_.points);
    points_->refresh(work_.keptOnPurpose);
    showFigures();
    showLeftOut();
    const bool line = fit_.hasLine();
    readingBox_->setEnabled(line);
    listenButton_->setEnabled(!data_.points.empty());
    originBox_->setEnabled(line && fit_.proportionalSlope);
    plot_->update();
}

std::vector<CalibrationText::Phrase> GraphWindow::figureLines() const
{
    const char separator = graph_.decimalSeparator;
    std::vector<CalibrationText::Phrase> lines =
        CalibrationText::summary(fit_, separator, data_.leftOutByHand.size());
    for (CalibrationText::Phrase& line : CalibrationText::warnings(fit_, data_.points, separator))
        lines.push_back(std::move(line));
    return lines;
}

void GraphWindow::showFigures()
{
    const std::vector<CalibrationText::Phrase> lines = figureLines();
    figuresLabel_->setText(shownText(lines));
    // The screen keeps the symbols; a screen reader is given words, and of
    // them, as the window opens, one sentence: every figure took half a
    // minute before the focus was named.
    QString first = lines.empty() ? QString() : QString::fromStdString(lines.front().spoken);
    if (first.endsWith(QLatin1Char('.')))
        first.chop(1);
    const bool warned =
        !CalibrationText::warnings(fit_, data_.points, graph_.decimalSeparator).empty();
    figuresLabel_->setAccessibleName(
        first + (warned ? QStringLiteral(", есть предупреждения") : QString()) +
        QStringLiteral(", все цифры по клавише F2."));
}

void GraphWindow::sayFigures()
{
    say(spokenText(figureLines()));
}

void GraphWindow::showLeftOut()
{
    leftOutList_->clear();
    for (const CalibrationText::Phrase& line :
         CalibrationText::leftOut(data_.leftOut, graph_.decimalSeparator)) {
        auto* item = new QListWidgetItem(QString::fromStdString(line.shown), leftOutList_);
        item->setData(Qt::AccessibleTextRole, QString::fromStdString(line.spoken));
    }
    const bool any = leftOutList_->count() > 0;
    // Shown throughout: a list that appeared and went as points were left out
    // had a screen reader read the whole window again.
    leftOutList_->setEnabled(any);
    const CalibrationText::Phrase heading = CalibrationText::leftOutHeading(any);
    leftOutCaption_->setText(QString::fromStdString(heading.shown));
    leftOutCaption_->setAccessibleName(QString::fromStdString(heading.spoken));
    leftOutList_->setFocusPolicy(any ? Qt::StrongFocus : Qt::NoFocus);
}

void GraphWindow::togglePoint(int row)
{
    if (row < 0 || row >= points_->rowCount())
        return;
    const long long number = points_->point(row).number;
    const bool leaving = points_->isFitted(row);
    if (leaving)
        work_.leftOutByHand.insert(number);
    else
        work_.leftOutByHand.erase(number);
    refit();
    showCheck();
    // The new line, or why there is none.
    const std::vector<CalibrationText::Phrase> figures =
        CalibrationText::summary(fit_, graph_.decimalSeparator, data_.leftOutByHand.size());
    say(QStringLiteral("Точка %1 %2. %3")
            .arg(number)
            .arg(leaving ? QStringLiteral("исключена") : QStringLiteral("снова учтена"),
                 figures.empty() ? QString() : QString::fromStdString(figures.front().spoken)));
}

void GraphWindow::keepOnPurpose(int row)
{
    if (row < 0 || row >= points_->rowCount())
        return;
    const long long number = points_->point(row).number;
    QString said;
    if (points_->isFitted(row) && points_->outlier(row)) {
        work_.keptOnPurpose.insert(number);
        said = QStringLiteral("Точка %1 оставлена нарочно.").arg(number);
    } else if (fit_.rSquared && *fit_.rSquared < LOOSE_FIT) {
        work_.looseFitKept = work_.leftOutByHand;
        said = QStringLiteral("Точки оставлены как есть нарочно.");
    } else {
        said = QStringLiteral("Точка %1 не похожа на промах, решать о ней нечего.").arg(number);
    }
    points_->refresh(work_.keptOnPurpose);
    showCheck();
    say(said);
}

std::vector<CalibrationText::Phrase> GraphWindow::pendingDecision() const
{
    bool keptOne = false; // a point kept on purpose answers for the loose fit it makes
    for (std::size_t i = 0; i < data_.points.size() && i < fit_.possibleOutliers.size(); ++i) {
        const long long number = data_.points[i].number;
        if (!fit_.possibleOutliers[i])
            continue;
        if (work_.keptOnPurpose.contains(number)) {
            keptOne = true;
            continue;
        }
        return {phrase(
            QStringLiteral("Точка № %1 похожа на промах: сначала исключите её (пробел на её строке "
                           "в таблице точек) или оставьте нарочно (Shift+пробел). Ответ проверится "
                           "после этого.")
                .arg(number),
            QStringLiteral("Точка номер %1 похожа на промах. Сначала исключите её пробелом на её "
                           "строке в таблице точек или оставьте нарочно, Shift и пробел. Ответ "
                           "проверится после этого.")
                .arg(number))};
    }
    if (!keptOne && fit_.rSquared && *fit_.rSquared < LOOSE_FIT &&
        work_.looseFitKept != work_.leftOutByHand) {
        const QString limit =
            QString::fromStdString(NumberText::formatDecimal(LOOSE_FIT, graph_.decimalSeparator));
        return {phrase(QStringLiteral("Точки заметно отходят от прямой (r² меньше %1): сначала "
                                      "проверьте отсчёты, исключите промах (пробел в таблице "
                                      "точек) или оставьте точки как есть нарочно (Shift+пробел "
                                      "в таблице). Ответ проверится после этого.")
                           .arg(limit),
                       QStringLiteral("Точки заметно отходят от прямой, коэффициент детерминации "
                                      "ниже порога %1. Сначала проверьте отсчёты, исключите промах "
                                      "пробелом в таблице точек или оставьте точки как есть "
                                      "нарочно, Shift и пробел в таблице. Ответ проверится после "
                                      "этого.")
                           .arg(spokenNumber(limit, graph_.decimalSeparator)))};
    }
    return {};
}

void GraphWindow::say(const QString& text)
{
    // Through the owner: Orca says an announcement of a dialog after the
    // dialog's title and every label in it, all the figures again.
    announce(parentWidget() ? *parentWidget() : *static_cast<QWidget*>(this), text);
}

void GraphWindow::acceptReading()
{
    if (!answerBox_->isEnabled())
        return;
    answerBox_->setFocus();
    answerBox_->selectAll();
}

std::optional<GraphWindow::Task> GraphWindow::currentTask() const
{
    if (const auto control = work_.currentControl(); control && controlBox_->isChecked())
        return Task{*control, true, work_.controlReadings[*control]};
    if (const auto draw = work_.currentDraw())
        return Task{*draw, false, work_.taskDraws[*draw]};
    return std::nullopt;
}

void GraphWindow::showTask()
{
    const std::optional<Task> task = currentTask();
    readingBox_->setText(task ? QString::fromStdString(NumberText::formatInteger(task->reading))
                              : QString());
    readingBox_->setAccessibleName(task && task->control
                                       ? QStringLiteral("Показание контрольного раствора")
                                       : QStringLiteral("Показание задания"));
    showCheck();
}

void GraphWindow::checkAnswer()
{
    const std::optional<Task> task = currentTask();
    if (!task || work_.revealed(task->index, task->control) || !fit_.hasLine())
        return;
    const char separator = graph_.decimalSeparator;
    const std::optional<double> answer =
        NumberText::parseDecimal(answerBox_->text().toStdString(), separator);
    if (!answer || std::abs(*answer) > LARGEST_ANSWER) {
        services_.showCriticalMessage(
            this, errorTitle(),
            QStringLiteral("%1Введите ваш ответ C числом в моль/л, прочитав его по своему "
                           "графику, например %2.")
                .arg(answer ? QStringLiteral("Такой концентрации не бывает. ") : QString(),
                     QString::fromStdString(NumberText::formatDecimal(0.32, separator))));
        answerBox_->setFocus();
        answerBox_->selectAll();
        return;
    }
    if (const std::vector<CalibrationText::Phrase> pending = pendingDecision(); !pending.empty()) {
        showText(pending);
        say(spokenText(pending));
        return;
    }
    const double reading = task->reading;
    const std::optional<AnswerCheck> result =
        photometer::checkAnswer(fit_, data_.points, reading, *answer, work_.line);
    if (!result) {
        const auto why = CalibrationText::reading(fit_, reading, separator, work_.line);
        showText(why);
        say(spokenText(why));
        return;
    }
    // The difference tells the program's C: only once it may be shown.
    const bool last = result->right || (!task->control && work_.wrongAnswers(task->index) + 1 >=
                                                              WRONG_ANSWERS_ALLOWED);
    work_.attempts.push_back({services_.currentDateTime(), task->index,
                              answerBox_->text().trimmed(), result->right,
                              CalibrationText::verdict(*result, separator, last), task->control});
    showCheck();
    say(answerLabel_->accessibleName());
}

void GraphWindow::showText(const std::vector<CalibrationText::Phrase>& lines)
{
    answerLabel_->setText(shownText(lines));
    if (QWidget* area =
            answerLabel_->parentWidget() ? answerLabel_->parentWidget()->parentWidget() : nullptr)
        area->updateGeometry();
    // Orca reads a dialog's labels again when it is back from a message box.
    answerLabel_->setAccessibleName(spokenText(lines));
}

void GraphWindow::showCheck()
{
    const std::optional<Task> draw = currentTask();
    const bool line = fit_.hasLine();
    const bool open = draw && line && !work_.revealed(draw->index, draw->control);
    // Once the task is done or failed the answer stays in view, read-only:
    // the focus stays where the student typed it.
    answerBox_->setEnabled(draw && line);
    answerBox_->setReadOnly(!open);
    if (!open && checkButton_->hasFocus())
        answerBox_->setFocus();
    checkButton_->setEnabled(open);
    graph_.reading.reset();
    plot_->update();
    if (!draw) {
        showText({phrase(QStringLiteral("Показание D задания ещё не выдано: закройте это окно и "
                                        "откройте «Задание» в главном окне."),
                         QStringLiteral("Показание задания ещё не выдано. Закройте это окно и "
                                        "откройте задание в главном окне."))});
        return;
    }
    if (!line) {
        answerLabel_->clear();
        answerLabel_->setAccessibleName(QString());
        return;
    }
    const char separator = graph_.decimalSeparator;
    std::vector<CalibrationText::Phrase> lines;
    const GraphWork::Attempt* attempt = work_.lastAttempt(draw->index, draw->control);
    if (attempt) {
        // The verdict first: it is what the student waits for.
        lines = attempt->verdict;
        lines.insert(
            lines.begin(),
            phrase(QStringLiteral("Ваш ответ: C = %1 %2")
                       .arg(attempt->answerText, QString::fromUtf8(MOLAR_SHOWN)),
                   QStringLiteral("Ваш ответ %1 %2.")
                       .arg(spokenNumber(typedDecimal(attempt->answerText, separator), separator),
                            QString::fromUtf8(MOLAR_SPOKEN))));
        std::swap(lines[0], lines[1]);
    }
    const int wrong = work_.wrongAnswers(draw->index, draw->control);
    if (work_.solved(draw->index, draw->control)) {
        lines.push_back(CalibrationText::Phrase{"Задание выполнено.", "Задание выполнено."});
    } else if (wrong >= WRONG_ANSWERS_ALLOWED && draw->control) {
        // Measured again, the control stays failed: its answers are known by now.
        lines.push_back(phrase(
            QStringLiteral("Контрольный раствор не определён: %1 неверных ответа.").arg(wrong),
            QStringLiteral("Контрольный раствор не определён, %1 %2.")
                .arg(wrong)
                .arg(QString::fromUtf8(NumberWords::countForm(
                    wrong, "неверный ответ", "неверных ответа", "неверных ответов")))));
    } else if (wrong >= WRONG_ANSWERS_ALLOWED) {
        lines.push_back(phrase(
            QStringLiteral("Задание не выполнено: %1 неверных ответа. Для новой попытки откройте "
                           "«Задание»: будет новое D.")
                .arg(wrong),
            QStringLiteral("Задание не выполнено, %1 %2. Для новой попытки откройте задание, "
                           "будет новое показание.")
                .arg(wrong)
                .arg(QString::fromUtf8(NumberWords::countForm(
                    wrong, "неверный ответ", "неверных ответа", "неверных ответов")))));
    } else if (wrong > 0) {
        lines.push_back(
            phrase(QStringLiteral("Неверных ответов: %1 из %2; расчёт программы "
                                  "покажется после верного ответа или после %2 "
                                  "неверных.")
                       .arg(wrong)
                       .arg(WRONG_ANSWERS_ALLOWED),
                   QStringLiteral("Неверных ответов %1 из %2. Расчёт программы "
                                  "покажется после верного ответа или когда "
                                  "неверных ответов будет %3.")
                       .arg(wrong)
                       .arg(QString::fromStdString(NumberWords::genitive(WRONG_ANSWERS_ALLOWED)))
                       .arg(WRONG_ANSWERS_ALLOWED)));
    }
    if (work_.computedShown(draw->index, draw->control)) {
        const double reading = draw->reading;
        std::vector<CalibrationText::Phrase> computed =
            CalibrationText::reading(fit_, reading, separator, work_.line);
        computed.front() =
            CalibrationText::Phrase{"Расчёт: ", "Расчёт программы. "} + computed.front();
        lines.insert(lines.end(), computed.begin(), computed.end());
        const auto answer = NumberText::parseDecimal(attempt->answerText.toStdString(), separator);
        if (const auto result = photometer::checkAnswer(fit_, data_.points, reading,
                                                        answer.value_or(0.0), work_.line)) {
            lines.push_back(CalibrationText::tolerance(*result, separator));
            graph_.reading = GraphReading{reading, result->expected.concentration};
        }
    }
    showText(lines);
}

void GraphWindow::saveGraph()
{
    // What was said of an earlier save no longer holds, whatever comes of this one.
    savedLabel_->clear();
    savedLabel_->setAccessibleName(QString());
    savedLabel_->hide();
    const QString path = services_.chooseSaveFile(
        this, suggestedSavePath(graphTitle() + QStringLiteral(".svg"), saveFolder_),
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
    const Message failure = saveFile(path, graphPicture(graph_, suffix == QLatin1String("png")),
                                     QStringLiteral("График не сохранён в файл %1."));
    if (!failure.isEmpty()) {
        services_.showCriticalMessage(this, errorTitle(), failure.shown, failure.spoken);
        return;
    }
    const Message saved = savedTo(QStringLiteral("График сохранён"), path);
    savedLabel_->setText(saved.shown);
    savedLabel_->setAccessibleName(saved.spoken);
    savedLabel_->show();
    // Said as the focus comes back from the save dialog: Orca, lagging, drops
    // an announcement sent while it still reads the dialog.
    announceWhenBack(*this, saved.spoken, parentWidget());
}

} // namespace photometer::ui

#include "graphwindow.moc"
