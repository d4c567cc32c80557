#include "safesave.h"

#include "numberwords.h"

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

Message replaceQuestion(const QString& path)
{
    const QFileInfo file(path);
    const Message again{QStringLiteral("\n"), QStringLiteral(" ")};
    if (file.isSymLink()) {
        const QFileInfo target(file.symLinkTarget());
        return quoted(file.fileName(), spokenFileName(path)) +
               Message{QStringLiteral(" — "), QStringLiteral(", ")} +
               plainly(QStringLiteral("ссылка на файл ")) +
               quoted(QDir::toNativeSeparators(target.filePath()),
                      spokenFileName(target.filePath())) +
               (target.exists() ? plainly(QStringLiteral(", который уже существует.")) + again +
                                      question(QStringLiteral("Заменить его"))
                                : plainly(QStringLiteral(", которого ещё нет.")) + again +
                                      question(QStringLiteral("Создать его")));
    }
    if (file.exists())
        return Message{file.fileName(), spokenFileName(path)} +
               plainly(QStringLiteral(" уже существует.")) + again +
               question(QStringLiteral("Заменить его"));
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
Message whatFailed(const QString& path, QFileDevice::FileError error)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // A colon or a semicolon on screen, a comma by ear.
    const auto pause = [](const char* sign) {
        return Message{QString::fromLatin1(sign), QStringLiteral(", ")};
    };
    const Message folderNamed =
        quoted(QDir::toNativeSeparators(folder.filePath()), spokenFolderName(path));
    const Message cannotCreate = plainly(QStringLiteral("Файл нельзя создать")) + pause(": ");
    if (folder.isDir()) {
        const auto bytes = QFile::encodeName(file.fileName()).size();
        if (const long longest = longestName(folder.filePath()); bytes > longest)
            return plainly(QStringLiteral("Имя файла слишком длинное")) + pause(": ") +
                   Message{QStringLiteral("%1 байт").arg(bytes),
                           QStringLiteral("%1 %2").arg(bytes).arg(QString::fromUtf8(
                               NumberWords::countForm(bytes, "байт", "байта", "байт")))} +
                   Message{QStringLiteral(", а можно не больше %1").arg(longest),
                           QStringLiteral(", а можно не больше %1")
                               .arg(QString::fromStdString(NumberWords::genitive(longest)))} +
                   pause("; ") +
                   plainly(QStringLiteral("выберите имя короче."));
    }
    switch (error) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        if (!folder.isDir())
            return cannotCreate + filledIn(QStringLiteral("папки %1 нет."), folderNamed);
        if (file.exists() && !file.isWritable())
            return plainly(QStringLiteral("Прежний файл защищён от записи или принадлежит "
                                          "другому пользователю."));
        if (!folder.isWritable())
            return cannotCreate +
                   filledIn(QStringLiteral("нет права на запись в папку %1."), folderNamed);
        return plainly(QStringLiteral("Файл нельзя создать."));
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return plainly(QStringLiteral("Запись прервалась")) + pause(": ") +
               plainly(QStringLiteral("на диске нет места, или файл превысил допустимый размер."));
    case QFileDevice::RenameError:
        return plainly(QStringLiteral("Прежний файл не удалось заменить новым."));
    default:
        return plainly(QStringLiteral("Ошибка ввода-вывода."));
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

Message saveFile(const QString& path, QByteArrayView bytes, const QString& notSaved)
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
    Message message = filledIn(notSaved, quoted(QFileInfo(path).fileName(), spokenFileName(path))) +
                      Message{QStringLiteral("\n"), QStringLiteral(" ")} + whatFailed(path, error);
    // The system's own words for it, which the program cannot put in its own.
    if (file.error() != QFileDevice::NoError) {
        QString said = spokenForeignText(file.errorString());
        if (!said.endsWith(QLatin1Char('.')))
            said += QLatin1Char('.');
        message = message +
                  Message{QStringLiteral("\n(%1)").arg(file.errorString()), QLatin1Char(' ') + said};
    }
    // Without a commit the new text is thrown away and an earlier file stays whole.
    file.cancelWriting();
    return message;
}

} // namespace photometer::ui
