#include "commandline.h"

#include "windowtoolkit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace photometer::app {

namespace {

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The options QGuiApplication takes for itself: the parser lets them pass, and
// --help-all lists them.
struct ToolkitOption {
    const char* name;
    const char* valueName; // nullptr: a switch
    const char* description;
};
constexpr ToolkitOption toolkitOptions[] = {
    {"platform", "платформа", "Платформа Qt: xcb, wayland, offscreen..."},
    {"platformtheme", "тема", "Тема платформы."},
    {"plugin", "модуль", "Дополнительный модуль ввода."},
    {"display", "дисплей", "Дисплей X11, вместо DISPLAY."},
    {"geometry", "геометрия", "Положение главного окна (X11)."},
    {"qwindowgeometry", "геометрия", "Положение главного окна."},
    {"qwindowtitle", "заголовок", "Заголовок главного окна."},
    {"qwindowicon", "значок", "Значок главного окна."},
    {"style", "стиль", "Стиль элементов управления."},
    {"stylesheet", "файл", "Таблица стилей."},
    {"session", "сеанс", "Восстановление сеанса."},
    {"reverse", nullptr, "Расположение справа налево."},
    {"nograb", nullptr, "Не захватывать мышь и клавиатуру."},
};

QString toolkitHelp()
{
    QString text = QStringLiteral("\nПараметры Qt:\n");
    for (const ToolkitOption& option : toolkitOptions) {
        QString name = QStringLiteral("-") + QString::fromLatin1(option.name);
        if (option.valueName)
            name += QStringLiteral(" <%1>").arg(QString::fromUtf8(option.valueName));
        text +=
            QStringLiteral("  %1 %2\n").arg(name, -28).arg(QString::fromUtf8(option.description));
    }
    return text;
}

void acceptToolkitOptions(QCommandLineParser& parser)
{
    for (const ToolkitOption& option : toolkitOptions) {
        QCommandLineOption accepted(
            QString::fromLatin1(option.name), QString::fromUtf8(option.description),
            option.valueName ? QString::fromUtf8(option.valueName) : QString());
        accepted.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(accepted);
    }
}

// platformGiven: whether -platform names where the window goes.
std::optional<int> parseOptions(int argc, char* argv[], bool& platformGiven)
{
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("photometer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PHOTOMETER_VERSION));
    ui::installRussianTranslation(core);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Фотометр: лабораторная работа «Концентрационная колориметрия».\n"
                       "Без параметров открывает окно программы."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    acceptToolkitOptions(parser);

    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, parser.errorText() + QLatin1Char('\n') + parser.helpText());
        return 2;
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return EXIT_SUCCESS;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, parser.helpText() + toolkitHelp());
        return EXIT_SUCCESS;
    }
    if (parser.isSet(version)) {
        print(stdout,
              QStringLiteral("photometer %1\n").arg(QCoreApplication::applicationVersion()));
        return EXIT_SUCCESS;
    }
    platformGiven = parser.isSet(QStringLiteral("platform"));
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr,
              QStringLiteral("Лишний аргумент: %1\n").arg(parser.positionalArguments().first()) +
                  parser.helpText());
        return 2;
    }
    return std::nullopt;
}

bool displayAvailable(bool platformGiven)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (platformGiven)
        return true;
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    return false;
#else
    (void)platformGiven;
    return true;
#endif
}

} // namespace

std::optional<int> handleCommandLine(int argc, char* argv[])
{
    // Without arguments there is nothing to read: no second application object
    // and no translation before the window.
    bool platformGiven = false;
    if (argc > 1) {
        if (const std::optional<int> status = parseOptions(argc, argv, platformGiven))
            return status;
    }
    if (!displayAvailable(platformGiven)) {
        print(stderr, QStringLiteral("photometer: нужен графический дисплей, а ни DISPLAY, ни "
                                     "WAYLAND_DISPLAY не заданы; запустите программу в "
                                     "графическом сеансе.\n"));
        return EXIT_FAILURE;
    }
    return std::nullopt;
}

} // namespace photometer::app
