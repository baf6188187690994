#pragma once

#include <QStringList>

// The files named on the program's command line (after the program itself,
// and after Qt took its own options), in their order, as full paths: a
// relative name lies in the current folder.
QStringList FileArguments(const QStringList& arguments);
