#pragma once

// Texts as a Russian voice is to say them under a screen reader, which reads
// most punctuation aloud ("двоеточие", "косая черта", "левая кавычка"): a
// file by its name, a folder by its own name, a decimal number as one.

#include <QString>

namespace photometer::ui {

// A text as the screen shows it and as a voice is to say it, built from the
// same parts: the spoken one with no sign but commas and full stops.
struct Message {
    QString shown;
    QString spoken;
    bool isEmpty() const { return shown.isEmpty(); }
};
Message operator+(Message a, const Message& b);
// The same text on screen and by ear.
Message plainly(const QString& text);
// A name in quotation marks on screen, by ear the name alone: «results.csv», "results".
Message quoted(const QString& shown, const QString& spoken);
// pattern's %1 filled with part, each text with its own.
Message filledIn(const QString& pattern, const Message& part);
// A question: "?" on screen, by ear a full stop.
Message question(const QString& text);

// "Имя &файла:" → "Имя файла", "&Печать..." → "Печать": a caption without
// its access key's mark, its colon and its ellipsis.
QString spokenCaption(const QString& caption);
// A text the program did not write (the toolkit's, the system's) with every
// sign but commas and full stops a blank.
QString spokenForeignText(const QString& text);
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
// "График сохранён в файл «x.png», папка /home/student" on screen, by ear as
// spokenSavedTo says it.
Message savedTo(const QString& what, const QString& path);
// A number as shown, with separator, in words ("0,5" → "ноль целых пять десятых").
QString spokenNumber(const QString& shown, char separator);

} // namespace photometer::ui
