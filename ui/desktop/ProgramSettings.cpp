/*
 * Each call opens a fresh INI-format settings object for the user; the main window's geometry is
 * kept there under one key.
 */
#include "desktop/ProgramSettings.h"

#include <QSettings>
#include <QWidget>

namespace {

const QString kGeometryKey = QStringLiteral("MainWindow/Geometry");

}  // namespace

std::unique_ptr<QSettings> ProgramSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorbel"),
                                       QStringLiteral("quorbel"));
}

void RestoreWindowGeometry(QWidget& window)
{
    // With nothing stored the byte array is empty, and restoreGeometry returns false without
    // touching the window.
    window.restoreGeometry(ProgramSettings()->value(kGeometryKey).toByteArray());
}

// The QSettings is destroyed at the end of the statement, which writes the value out.
void RememberWindowGeometry(const QWidget& window) { ProgramSettings()->setValue(kGeometryKey, window.saveGeometry()); }
