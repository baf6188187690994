/*
 * A function-local static registers the library's resources exactly once; ProgramIcon then gathers
 * every file under :/icons into one icon.
 */
#include "Resources.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

void UseResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(quorbel);
        return true;
    }();
    Q_UNUSED(registered)
}

QIcon ProgramIcon()
{
    UseResources();
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}
