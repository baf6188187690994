#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// The names typed into the open dialog's file-name field, in the order
// typed, repeated ones too: every name in double quotes, and any other text
// between them, with its surrounding blanks cut off; a text without quotes is
// one name. An empty pair of quotes names nothing.
QStringList TypedFileNames(const QString& text);

// Where a typed name points: relative names lie in the folder the dialog
// shows, "~" and "~/..." in the home folder (unless the folder holds a file
// of that name), absolute names stay as they are.
QString TypedFilePath(const QString& name, const QDir& folder);
