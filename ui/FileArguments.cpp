/*
 * Skips argument 0, the program itself, and turns each remaining name into an absolute path
 * against the current folder.
 */
#include "FileArguments.h"

#include <QDir>

QStringList FileArguments(const QStringList& arguments)
{
    QStringList files;
    const QDir current = QDir::current();
    for (qsizetype at = 1; at < arguments.size(); ++at)
        files << current.absoluteFilePath(arguments[at]);
    return files;
}
