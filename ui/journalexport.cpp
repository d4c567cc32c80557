#include "journalexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

namespace photometer::ui {

QString suggestedSavePath(const QString& fileName, const QString& lastFolder)
{
    QString folder = lastFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The file dialog would start in the working folder if the documents one is missing.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(fileName);
}

QString withoutControlCharacters(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QString cleaned = name;
    cleaned.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return path.left(path.size() - name.size()) + cleaned;
}

QString replaceQuestion(const QString& path)
{
    const QFileInfo file(path);
    if (file.isSymLink()) {
        const QFileInfo target(file.symLinkTarget());
        return QStringLiteral("«%1» — ссылка на файл «%2», %3")
            .arg(file.fileName(), QDir::toNativeSeparators(target.filePath()),
                 target.exists() ? QStringLiteral("который уже существует.\nЗаменить его?")
                                 : QStringLiteral("которого ещё нет.\nСоздать его?"));
    }
    if (file.exists())
        return QStringLiteral("%1 уже существует.\nЗаменить его?").arg(file.fileName());
    return {};
}

namespace {

// The longest file name the folder's file system takes, in bytes.
long longestName(const QString& folder)
{
    const long longest = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : 255;
}

// What stopped the file from being written, as far as the file system tells.
QString whatFailed(const QString& path, QFileDevice::FileError error)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (folder.isDir()) {
        const auto bytes = QFile::encodeName(file.fileName()).size();
        if (const long longest = longestName(folder.filePath()); bytes > longest)
            return QStringLiteral("Имя файла слишком длинное: %1 байт, а можно не больше %2; "
                                  "выберите имя короче.")
                .arg(bytes)
                .arg(longest);
    }
    switch (error) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        if (!folder.isDir())
            return QStringLiteral("Файл нельзя создать: папки «%1» нет.")
                .arg(QDir::toNativeSeparators(folder.filePath()));
        if (file.exists() && !file.isWritable())
            return QStringLiteral("Прежний файл защищён от записи или принадлежит другому "
                                  "пользователю.");
        if (!folder.isWritable())
            return QStringLiteral("Файл нельзя создать: нет права на запись в папку «%1».")
                .arg(QDir::toNativeSeparators(folder.filePath()));
        return QStringLiteral("Файл нельзя создать.");
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return QStringLiteral("Запись прервалась: на диске нет места, или файл превысил "
                              "допустимый размер.");
    case QFileDevice::RenameError:
        return QStringLiteral("Прежний файл не удалось заменить новым.");
    default:
        return QStringLiteral("Ошибка ввода-вывода.");
    }
}

#ifdef SIGXFSZ
// A write past the file size limit (which an administrator may set) would end
// the program by a signal and lose the journal; ignored, it fails as a full
// disk does.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
        : previous_(std::signal(SIGXFSZ, SIG_IGN))
    {
    }
    ~FileSizeSignalIgnored() { std::signal(SIGXFSZ, previous_); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    void (*previous_)(int);
};
#else
struct FileSizeSignalIgnored {};
#endif

} // namespace

QString saveFile(const QString& path, QByteArrayView bytes, const QString& notSaved)
{
    const FileSizeSignalIgnored keepRunning;
    QSaveFile file(path);
    // Unbuffered, a full disk shows as a short count here; a buffered QFileDevice
    // drops the short count at commit and reports a cut file as saved.
    QFileDevice::FileError error = QFileDevice::OpenError;
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const auto size = static_cast<qint64>(bytes.size());
        if (file.write(bytes.data(), size) != size)
            error = QFileDevice::WriteError;
        else if (file.commit())
            return {};
        else
            error = file.error();
    }
    QString message =
        notSaved.arg(QFileInfo(path).fileName()) + QLatin1Char('\n') + whatFailed(path, error);
    if (file.error() != QFileDevice::NoError)
        message += QStringLiteral("\n(%1)").arg(file.errorString());
    // Without a commit the new text is thrown away and an earlier file stays whole.
    file.cancelWriting();
    return message;
}

} // namespace photometer::ui
