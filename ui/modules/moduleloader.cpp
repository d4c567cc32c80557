#include "moduleloader.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace photometer::ui {

namespace {

bool sameFolder(const QString& one, const QString& other)
{
    const QString canonical = QFileInfo(one).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
}

QStringList modulePaths(const QString& programFolder, const QString& name)
{
    QStringList paths;
    if (sameFolder(programFolder, QStringLiteral(PHOTOMETER_BUILD_FOLDER)))
        paths << QDir(programFolder).filePath(name);
    if (sameFolder(programFolder, QStringLiteral(PHOTOMETER_INSTALL_BINDIR)))
        paths << QDir(QStringLiteral(PHOTOMETER_MODULE_DIR)).filePath(name);
    return paths;
}

} // namespace

QStringList soundModulePaths(const QString& programFolder)
{
    return modulePaths(programFolder, QStringLiteral(PHOTOMETER_SOUND_MODULE));
}

QStringList printModulePaths(const QString& programFolder)
{
    return modulePaths(programFolder, QStringLiteral(PHOTOMETER_PRINT_MODULE));
}

LoadedModule loadProgramModule(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        return {loader.instance(), true};
    }
    return {};
}

} // namespace photometer::ui
