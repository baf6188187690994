#pragma once

#include <QString>
#include <QUrl>

// The program's name and version as its windows show them.
inline const QString kProgramName = QStringLiteral("Spreadsheet Quorbel");
inline const QString kProgramVersion = QStringLiteral("v0.9.0.3");

// Who made the program and where to reach them: it follows the version in the
// main window's title and is the about window's contact link.
inline const QString kAuthorNotice = QStringLiteral("\u00A9 Quorbel team");
inline const QUrl kContactPage = QUrl(QStringLiteral("https://quorbel.example/contact"));
