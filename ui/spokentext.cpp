#include "spokentext.h"

#include "numberwords.h"

#include <QDir>
#include <QFileInfo>

namespace photometer::ui {

// Letters and digits kept, every run of anything else a single blank.
QString spokenName(const QString& name)
{
    QString words;
    bool blank = false;
    for (const QChar c : name) {
        if (c.isLetterOrNumber()) {
            if (blank && !words.isEmpty())
                words += QLatin1Char(' ');
            words += c;
            blank = false;
        } else {
            blank = true;
        }
    }
    return words;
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

QString spokenNumber(const QString& shown, char separator)
{
    return QString::fromStdString(NumberWords::spokenDecimal(shown.toStdString(), separator));
}

} // namespace photometer::ui
