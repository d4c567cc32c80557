#include "aboutwindow.h"

#include "controls.h"
#include "platformservices.h"
#include "spokentext.h"
#include "version.h"
#include "windowtoolkit.h"

#include <QGuiApplication>
#include <QLabel>

namespace photometer::ui {

namespace {

// Geometry in twips, relative to the client area.
namespace layout {
constexpr int clientWidth = 6600;
constexpr int clientHeight = 3930;

// 15 twips (one pixel) wider and 45 (three) taller than the client area, so that
// only its left and top borders show.
constexpr TwipsRect hatch{0, 0, 6615, 3975};              // Форма1
constexpr TwipsRect banner{1200, 120, 4335, 495};         // Изображение1
constexpr TwipsRect description{360, 840, 5835, 675};     // Метка7
constexpr TwipsRect randomTask{360, 1560, 5835, 315};     // Метка8
constexpr QPoint ruleFrom{240, 1920}, ruleTo{6240, 1920}; // Строка1
constexpr TwipsRect credit{1665, 2040, 3510, 240};        // Метка9
constexpr TwipsRect authorsCaption{1320, 2400, 735, 255}; // Метка2
constexpr TwipsRect firstAuthor{2280, 2400, 2415, 255};   // Метка4
constexpr TwipsRect secondAuthor{2280, 2640, 2310, 195};  // Метка3
constexpr TwipsRect thirdAuthor{2280, 2880, 2175, 195};   // Метка5
constexpr TwipsRect notice{120, 3360, 3300, 195};         // Label1
constexpr TwipsRect address{120, 3600, 1425, 195};        // Label2
constexpr TwipsRect ok{5760, 3240, 345, 285};             // ok
constexpr int pressOffset = 30;
} // namespace layout

constexpr double pressSeconds = 0.125;
constexpr double pauseStep = 0.005;

const QColor background{64, 64, 64};
const QColor blue{0, 0, 255};
const QColor red{255, 0, 0};
const QColor creditColour{128, 255, 255};
const QColor noticeColour{0, 255, 255};

// Swallows every input event while it lives, wherever it is going.
class InputSwallower final : public QObject {
    Q_OBJECT
public:
    InputSwallower() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputSwallower() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // An accepted override keeps a key from running a shortcut on its way in.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return event->isInputEvent();
    }
};

// Every label is transparent over the hatch; a size-to-text one takes the
// size of its text, keeping its left and top edges. A screen reader reads the
// labels of three words or more, in order: the two shorter ones of the credits
// are read as the start or the end of a neighbour.
enum class Fit { Box, WordWrap, SizeToText };
enum class Ink { Highlight, Credit, Notice };
struct Line {
    const char* text;
    TwipsRect twips;
    const char* name;
    Ink ink;
    Qt::Alignment alignment;
    Fit fit;
    double points;      // 0: the window's font
    const char* spoken; // what a screen reader reads, when not the text
};
constexpr Qt::Alignment centred = Qt::AlignHCenter, left = Qt::AlignLeft;
const Line lines[] = {
    {"Данная программа является электронной версией лабораторной работы "
     "\"Концентрационная калориметрия\". Представлен один из способов измерения "
     "окрашенных растворов - фотометрия.",
     layout::description, "Метка7", Ink::Highlight, centred, Fit::WordWrap, 0, nullptr},
    {"В работе предлагается задание, которое имеет случайный характер.", layout::randomTask,
     "Метка8", Ink::Highlight, centred, Fit::Box, 0, nullptr},
    {"Учебная программа лабораторного практикума", layout::credit, "Метка9", Ink::Credit, centred,
     Fit::SizeToText, 9.75, nullptr},
    {"Авторы:", layout::authorsCaption, "Метка2", Ink::Highlight, left, Fit::Box, 0, nullptr},
    {"участники проекта «Фотометр»;", layout::firstAuthor, "Метка4", Ink::Highlight, left, Fit::Box,
     0, "Авторы: участники проекта «Фотометр»;"},
    {"их имена хранит история", layout::secondAuthor, "Метка3", Ink::Highlight, left,
     Fit::SizeToText, 0, nullptr},
    {"изменений исходного кода.", layout::thirdAuthor, "Метка5", Ink::Highlight, left,
     Fit::SizeToText, 0, nullptr},
    {"Свободная программа, лицензия MIT.", layout::notice, "Label1", Ink::Notice, left,
     Fit::SizeToText, 0, "Свободная программа, лицензия MIT. Версия " PHOTOMETER_VERSION},
    {"Версия " PHOTOMETER_VERSION, layout::address, "Label2", Ink::Notice, left, Fit::SizeToText, 0,
     nullptr},
};

QColor colourOf(Ink ink)
{
    switch (ink) {
    case Ink::Highlight:
        return highlightTextColor();
    case Ink::Credit:
        return creditColour;
    case Ink::Notice:
        return noticeColour;
    }
    return highlightTextColor();
}

} // namespace

AboutWindow::AboutWindow(PlatformServices& services, QWidget* owner)
    : FixedDialog(owner, QStringLiteral("О программе.."),
                  toPixels(layout::clientWidth, layout::clientHeight))
    , services_(services)
{
    setObjectName(QStringLiteral("Форма3"));
    // The title without its two dots, which a voice reads out.
    setAccessibleName(spokenCaption(windowTitle()));
    // No control of it takes the focus: a screen reader says how to leave it.
    setAccessibleDescription(
        QStringLiteral("Окно закрывается щелчком по OK или клавишами Alt+F4."));
    setBackground(*this, background);
    placeBackground();
    placeRule(*placeLines());
    placeOk();
}

void AboutWindow::placeBackground()
{
    auto* hatch = place(new ShapeWidget(this, ShapeWidget::FillStyle::DownwardDiagonal, blue, blue),
                        layout::hatch, "Форма1");
    hatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    hatch->setAccessibleName(QStringLiteral("Фон"));

    place(new PictureWidget(this, QStringLiteral(":/art/about-banner.svg")), layout::banner,
          "Изображение1")
        ->setAccessibleName(QStringLiteral("Фотометрия"));
}

QLabel* AboutWindow::placeLines()
{
    QLabel* credit = nullptr;
    for (const Line& line : lines) {
        QLabel* label = placeLabel(this, QString::fromUtf8(line.text), line.twips, line.name,
                                   line.alignment, LabelBackground::Transparent);
        setTextColor(*label, colourOf(line.ink));
        if (line.points > 0)
            label->setFont(toolkitFont(Typeface::SansSerif, line.points));
        if (line.fit == Fit::WordWrap)
            label->setWordWrap(true);
        else if (line.fit == Fit::SizeToText)
            label->adjustSize();
        if (line.spoken)
            label->setAccessibleName(QString::fromUtf8(line.spoken));
        if (line.ink == Ink::Credit)
            credit = label;
    }
    return credit;
}

void AboutWindow::placeRule(QWidget& credit)
{
    // The red rule between the description and the credits, in that order for a
    // screen reader too.
    auto* rule = new LineWidget(this, pointToPixels(layout::ruleFrom.x(), layout::ruleFrom.y()),
                                pointToPixels(layout::ruleTo.x(), layout::ruleTo.y()), red);
    rule->setAccessibleName(QStringLiteral("Разделитель"));
    rule->stackUnder(&credit);
}

void AboutWindow::placeOk()
{
    okLabel_ = place(new ClickableLabel(QStringLiteral("OK"), this), layout::ok, "ok");
    okLabel_->setFont(toolkitFont(Typeface::Serif, 9.75, true));
    okLabel_->setFrameShape(QFrame::Box);
    okLabel_->setLineWidth(1);
    okLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Size-to-text gave it its table size, the text's own with the border; a
    // bordered QLabel would indent the text by half an "x" and grow to 31 x 24.
    okLabel_->setIndent(0);
    setBackground(*okLabel_, Qt::black);
    setTextColor(*okLabel_, red);
    connect(okLabel_, &ClickableLabel::clicked, this, &AboutWindow::pressEffect);
}

void AboutWindow::pressEffect()
{
    const QPoint home = okLabel_->pos();
    okLabel_->move(home + pointToPixels(layout::pressOffset, layout::pressOffset));
    // Paint the pressed look now: nothing is handled until the window closes.
    repaint();
    // Clicks and keys made during the pause wait in the queue; they are taken
    // in before the window closes and come to nothing, here or in the main window.
    const InputSwallower swallower;
    const double start = services_.clockSeconds();
    while (services_.clockSeconds() - start <= pressSeconds)
        services_.pause(pauseStep);
    okLabel_->move(home);
    QGuiApplication::sync();
    close();
}

} // namespace photometer::ui

#include "aboutwindow.moc"
