#pragma once

#include <memory>

class QSettings;
class QWidget;

// What the program keeps between runs, in the user's configuration folder.
std::unique_ptr<QSettings> ProgramSettings();

// The main window's size and place as the user left them; Qt moves a
// window that would lie off the screens back onto one.
void RestoreWindowGeometry(QWidget& window);
void RememberWindowGeometry(const QWidget& window);
