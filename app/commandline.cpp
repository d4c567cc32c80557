#include "commandline.h"

#include "version.h"
#include "windowtoolkit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <dlfcn.h>
#endif

namespace photometer::app {

namespace {

// False if the text did not reach its stream (a full disk, a closed pipe).
bool print(std::FILE* stream, const QString& text)
{
    const bool written = std::fputs(text.toLocal8Bit().constData(), stream) >= 0;
    return std::fflush(stream) == 0 && written;
}

QString writeFailure(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на устройстве нет места");
    case EBADF:
        return QStringLiteral("вывод закрыт");
    default:
        return QStringLiteral("ошибка записи (код %1)").arg(error);
    }
}

// An answer that did not arrive says why on stderr, which is seldom the same file.
int printAnswer(const QString& text)
{
    errno = 0;
    if (print(stdout, text))
        return EXIT_SUCCESS;
    const int error = errno;
    print(stderr,
          QStringLiteral("photometer: не удалось вывести ответ: %1.\n").arg(writeFailure(error)));
    return EXIT_FAILURE;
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

// Where the command line says the window goes.
struct Options {
    bool platformGiven = false; // -platform
    bool displayGiven = false;  // -display, X11's
    FirstWindow first = FirstWindow::Main;
};

std::optional<int> parseOptions(int argc, char* argv[], Options& options)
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
    const QCommandLineOption teacher(
        QStringLiteral("teacher"),
        QStringLiteral("Открыть только окно «Ключ учителя»: ключ урока для класса и сводку "
                       "результатов учеников."));
    parser.addOption(teacher);
    acceptToolkitOptions(parser);

    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, parser.errorText() + QLatin1Char('\n') + parser.helpText());
        return 2;
    }
    if (parser.isSet(help))
        return printAnswer(parser.helpText());
    if (parser.isSet(QStringLiteral("help-all")))
        return printAnswer(parser.helpText() + toolkitHelp());
    if (parser.isSet(version))
        return printAnswer(
            QStringLiteral("photometer %1\n").arg(QCoreApplication::applicationVersion()));
    options.platformGiven = parser.isSet(QStringLiteral("platform"));
    options.displayGiven = parser.isSet(QStringLiteral("display"));
    if (parser.isSet(teacher))
        options.first = FirstWindow::TeacherKey;
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr,
              QStringLiteral("Лишний аргумент: %1\n").arg(parser.positionalArguments().first()) +
                  parser.helpText());
        return 2;
    }
    return std::nullopt;
}

// What names a display for Qt in the environment.
constexpr const char* displayVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
bool hasEnvironment(const char* variable)
{
    return !qEnvironmentVariableIsEmpty(variable);
}
#endif

// Where the window goes when the user names no Qt platform. An X server
// (XWayland included) comes first: there the window manager centres the
// windows and gives them the fixed borders they are meant to have, which a
// Wayland compositor does not let a program ask for. Wayland alone is used
// only where there is no X server.
void choosePlatform(const Options& options)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (options.platformGiven || hasEnvironment("QT_QPA_PLATFORM"))
        return;
    const bool x11 = options.displayGiven || hasEnvironment("DISPLAY");
    const bool wayland = hasEnvironment("WAYLAND_DISPLAY");
    if (x11)
        qputenv("QT_QPA_PLATFORM", wayland ? "xcb;wayland" : "xcb");
    else if (wayland)
        qputenv("QT_QPA_PLATFORM", "wayland");
#else
    (void)options;
#endif
}

bool displayAvailable(const Options& options)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (options.platformGiven || options.displayGiven)
        return true;
    return std::any_of(std::begin(displayVariables), std::end(displayVariables), hasEnvironment);
#else
    (void)options;
    return true;
#endif
}

// What Qt says while it opens the display is held back: on success it goes
// out as usual, on failure the user gets one line in Russian in its place.
QtMessageHandler previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
QList<HeldMessage> heldMessages;
QString platformTried;
QStringList platformsAsked; // in Qt's order of trying

// The platform plugins Qt looked for and did not find, from its own warnings.
QStringList missingPlugins()
{
    static const QString missing = QStringLiteral("Could not find the Qt platform plugin \"");
    QStringList names;
    for (const HeldMessage& held : heldMessages) {
        if (held.text.startsWith(missing))
            names << held.text.mid(missing.size()).section(QLatin1Char('"'), 0, 0);
    }
    return names;
}

// The one line for a display that did not open. Where every platform asked
// for lacks its plugin, the display is not at fault: the plugin is named, and
// Debian's package for Wayland's, which is not installed with Qt itself.
QString failureLine()
{
    const QStringList missing = missingPlugins();
    const bool allMissing =
        !platformsAsked.isEmpty() &&
        std::all_of(platformsAsked.cbegin(), platformsAsked.cend(),
                    [&missing](const QString& platform) { return missing.contains(platform); });
    if (!allMissing)
        return QStringLiteral("photometer: не удалось открыть окно: графический дисплей "
                              "недоступен (%1); запустите программу в графическом сеансе.\n")
            .arg(platformTried);
    const QString plugins = QStringLiteral("«%1»").arg(platformsAsked.join(QStringLiteral("», «")));
    if (std::all_of(platformsAsked.cbegin(), platformsAsked.cend(), [](const QString& platform) {
            return platform.startsWith(QStringLiteral("wayland"));
        }))
        return QStringLiteral("photometer: не удалось открыть окно: нет модуля платформы Qt %1 "
                              "для Wayland (%2); установите пакет qt6-wayland.\n")
            .arg(plugins, platformTried);
    return QStringLiteral("photometer: не удалось открыть окно: нет модуля платформы Qt %1 (%2).\n")
        .arg(plugins, platformTried);
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        heldMessages.append(
            {type, context.file, context.function, context.category, context.line, text});
        return;
    }
    // Qt ends the process after a fatal message; the one it gives when no
    // platform opens blames the installation, which is rarely the cause.
    print(stderr, failureLine());
    std::_Exit(EXIT_FAILURE);
}

QString displayLostLine()
{
    return QStringLiteral("photometer: графический дисплей закрылся (%1): X-сервер завершил "
                          "работу; программа закрыта, несохранённые результаты потеряны.\n")
        .arg(platformTried.isEmpty() ? QStringLiteral("X11") : platformTried);
}

// Qt's xcb plugin says this when the X server goes away under the program,
// and then ends it with status 1.
QtMessageHandler beforeDisplayLost = nullptr;

void reportDisplayLost(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("The X11 connection broke"))) {
        print(stderr, displayLostLine());
        return;
    }
    if (beforeDisplayLost)
        beforeDisplayLost(type, context, text);
    else
        print(stderr, text + QLatin1Char('\n'));
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// Xlib, which Qt also opens the display with, may be the first to find the
// server gone; its own handler prints an English line and ends the program.
int xlibDisplayLost(void*)
{
    print(stderr, displayLostLine());
    std::_Exit(EXIT_FAILURE);
}

void reportXlibDisplayLost()
{
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    // Only if Qt has loaded it: the program does not load Xlib itself.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    if (auto* setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        setHandler(xlibDisplayLost);
    dlclose(xlib); // still loaded by Qt
}
#else
void reportXlibDisplayLost() {}
#endif

} // namespace

void reportLostDisplay()
{
    beforeDisplayLost = qInstallMessageHandler(reportDisplayLost);
    reportXlibDisplayLost();
}

std::optional<int> handleCommandLine(int argc, char* argv[], FirstWindow& first)
{
    // Without arguments there is nothing to read: no second application object
    // and no translation before the window.
    Options options;
    if (argc > 1) {
        if (const std::optional<int> status = parseOptions(argc, argv, options))
            return status;
    }
    if (!displayAvailable(options)) {
        print(stderr, QStringLiteral("photometer: нужен графический дисплей, а ни DISPLAY, ни "
                                     "WAYLAND_DISPLAY не заданы; запустите программу в "
                                     "графическом сеансе.\n"));
        return EXIT_FAILURE;
    }
    choosePlatform(options);
    first = options.first;
    return std::nullopt;
}

DisplayGuard::DisplayGuard(int argc, char* argv[])
{
    QStringList tried;
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray option = QByteArray(argv[i]).replace("--", "-");
        if (option == "-platform" || option == "-display")
            tried << QStringLiteral("%1 %2").arg(QString::fromLocal8Bit(option),
                                                 QString::fromLocal8Bit(argv[i + 1]));
        if (option == "-platform")
            platform = QString::fromLocal8Bit(argv[i + 1]);
    }
    // Qt reads a platform's options after a colon: "wayland:option=value".
    for (const QString& asked : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        platformsAsked << asked.section(QLatin1Char(':'), 0, 0);
    for (const char* variable : displayVariables) {
        if (!qEnvironmentVariableIsEmpty(variable))
            tried << QStringLiteral("%1=%2").arg(QString::fromLatin1(variable),
                                                 qEnvironmentVariable(variable));
    }
    platformTried = tried.join(QStringLiteral(", "));
    previousHandler = qInstallMessageHandler(holdStartupMessage);
}

DisplayGuard::~DisplayGuard()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(held.file.constData(), held.line,
                                         held.function.constData(), held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
}

} // namespace photometer::app
