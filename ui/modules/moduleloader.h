#pragma once

// The program's own modules (sound, printing), each linking a part of Qt the
// start does without: where they may be, and loading one at its first use.

#include <QObject>
#include <QString>
#include <QStringList>

namespace photometer::ui {

// Where a module is looked for, for a program in programFolder: beside it in
// the build folder, in the install folder when it runs from the install
// prefix, and nowhere else: a copy run from a folder anyone could have made
// (in /tmp) must not load what another user planted beside it.
QStringList soundModulePaths(const QString& programFolder);
QStringList printModulePaths(const QString& programFolder);

struct LoadedModule {
    QObject* instance = nullptr; // null where none was found or it did not load
    bool found = false;          // a file was there
};

// Loads the first of paths there is. The loader keeps the module's one
// instance, and the module stays loaded to the end: what it makes runs its code.
LoadedModule loadProgramModule(const QStringList& paths);

} // namespace photometer::ui
