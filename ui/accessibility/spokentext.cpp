#include "spokentext.h"

#include "numberwords.h"

#include <QDir>
#include <QFileInfo>

namespace photometer::ui {

namespace {

// The characters keep takes, every run of the others a single blank between them.
template <typename Keep>
QString keptWithBlanks(const QString& text, Keep keep)
{
    QString kept;
    bool blank = false;
    for (const QChar c : text) {
        if (keep(c)) {
            if (blank && !kept.isEmpty())
                kept += QLatin1Char(' ');
            kept += c;
            blank = false;
        } else {
            blank = true;
        }
    }
    return kept;
}

} // namespace

Message operator+(Message a, const Message& b)
{
    a.shown += b.shown;
    a.spoken += b.spoken;
    return a;
}

Message plainly(const QString& text)
{
    return {text, text};
}

Message quoted(const QString& shown, const QString& spoken)
{
    return {QStringLiteral("«%1»").arg(shown), spoken};
}

Message filledIn(const QString& pattern, const Message& part)
{
    return {pattern.arg(part.shown), pattern.arg(part.spoken)};
}

Message question(const QString& text)
{
    return {text + QLatin1Char('?'), text + QLatin1Char('.')};
}

QString spokenCaption(const QString& caption)
{
    QString words = caption;
    words.remove(QLatin1Char('&'));
    words = words.trimmed();
    // A colon, and the ellipsis of a command that asks more before it acts.
    while (words.endsWith(QLatin1Char(':')) || words.endsWith(QLatin1Char('.')) ||
           words.endsWith(QChar(0x2026)))
        words = words.chopped(1).trimmed();
    return words;
}

QString spokenForeignText(const QString& text)
{
    return keptWithBlanks(text, [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char(',') || c == QLatin1Char('.');
    });
}

QString spokenName(const QString& name)
{
    return keptWithBlanks(name, [](QChar c) { return c.isLetterOrNumber(); });
}

QString spokenFileName(const QString& path)
{
    const QFileInfo file(path);
    const QString base = file.completeBaseName();
    return spokenName(base.isEmpty() ? file.fileName() : base);
}

QString spokenFolderName(const QString& path)
{
    const QString name = spokenName(QFileInfo(path).absoluteDir().dirName());
    return name.isEmpty() ? QStringLiteral("корневая папка") : name;
}

QString spokenSavedTo(const QString& what, const QString& path)
{
    return QStringLiteral("%1, файл %2, папка %3")
        .arg(what, spokenFileName(path), spokenFolderName(path));
}

Message savedTo(const QString& what, const QString& path)
{
    const QFileInfo file(path);
    return {QStringLiteral("%1 в файл «%2», папка %3")
                .arg(what, file.fileName(), QDir::toNativeSeparators(file.absolutePath())),
            spokenSavedTo(what, path)};
}

QString spokenNumber(const QString& shown, char separator)
{
    return QString::fromStdString(NumberWords::spokenDecimal(shown.toStdString(), separator));
}

} // namespace photometer::ui
