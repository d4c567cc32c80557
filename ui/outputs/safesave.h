#pragma once

// Files the student takes away, written only when asked: where the save
// dialog starts, and a save that never leaves a file cut.

#include "journaltable.h"
#include "spokentext.h"

#include <QByteArrayView>
#include <QString>

namespace photometer::ui {

// Where the save dialog starts: fileName in folder, if it is one, or else in
// the documents folder.
QString suggestedSavePath(const QString& fileName, const QString& folder = {});

// The file name of path without control characters (a pasted line break, a
// tab): no one means them in a name, and most programs cannot show them.
QString withoutControlCharacters(const QString& path);

// What to ask before a save to path writes over something, or empty: an
// earlier file, and a symbolic link by the file it leads to, which is what
// gets written, whether it is there yet or not.
Message replaceQuestion(const QString& path);

// Writes bytes to path through QSaveFile, so an earlier file stays whole when
// the write fails. Returns an empty message, or what failed in Russian, after
// notSaved with the file's name for its %1.
Message saveFile(const QString& path, QByteArrayView bytes,
                 const QString& notSaved = QStringLiteral("Результаты не сохранены в файл %1."));

} // namespace photometer::ui
