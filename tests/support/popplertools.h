#pragma once

// A printed page read back by poppler-utils, where the test machine has them.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The output of a poppler tool, or empty if it is missing.
inline QString popplerOutput(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

#define REQUIRE_POPPLER(text)                                                                      \
    if ((text).isEmpty())                                                                          \
    QSKIP("reading the PDF back needs poppler-utils")
