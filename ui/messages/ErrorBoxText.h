#pragma once

#include <QString>

#include <string_view>

// The error box's title: the program file's name up to its first ".", with
// a capital first letter and the rest in lower case ("quorbel" gives "Quorbel").
QString ApplicationTitle(const QString& programFile);

// The error box's text: the message, with a "." added when its last byte lies
// above "." (so a message ending in ")" or "." stays as it is), its bytes
// shown as EscapedText() shows them.
QString ErrorBoxText(std::string_view message);
