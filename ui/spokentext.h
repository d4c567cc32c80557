#pragma once

// Texts as a Russian voice is to say them under a screen reader, which reads
// most punctuation aloud ("двоеточие", "косая черта", "левая кавычка"): a
// file by its name, a folder by its own name, a decimal number as one.

#include <QString>

namespace photometer::ui {

// A name (a printer's) with every sign a voice would spell out turned into a blank.
QString spokenName(const QString& name);
// "/home/student/Результаты опытов.csv" → "Результаты опытов": no folder, no
// extension, and every sign a voice would spell out turned into a blank.
QString spokenFileName(const QString& path);
// The folder holding path by its own name: "/home/student/x.csv" → "student";
// "корневая папка" for the root.
QString spokenFolderName(const QString& path);
// "Сохранено, файл Результаты опытов, папка student": the fact first, then
// the file and the folder by their names.
QString spokenSavedTo(const QString& what, const QString& path);
// A number as shown, with separator, in words ("0,5" → "ноль целых пять десятых").
QString spokenNumber(const QString& shown, char separator);

} // namespace photometer::ui
