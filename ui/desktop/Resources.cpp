#include "desktop/Resources.h"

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

// Named outright: Qt would look for the @2x file only when the program
// starts at scale factor 2, not when the window moves to such a screen.
QIcon CommandIcon(const QString& name)
{
    UseResources();
    QIcon icon;
    for (const QString& suffix : {QStringLiteral(".png"), QStringLiteral("@2x.png")})
        icon.addFile(QStringLiteral(":/") + name + suffix);
    return icon;
}
