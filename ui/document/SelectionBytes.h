#pragma once

#include "document/TableChanges.h"
#include "table/MergedTable.h"

#include <QByteArray>

#include <cstdint>

class TJobProgress;

// The cells of a rectangle of the table as tab-separated text, one line per
// row ended by LF, the way spreadsheets put a range on the clipboard: in
// UTF-8, cells that are not UTF-8 read in the code page 1252 as they show.
// Built as bytes, one byte per byte copied, not as a text of two bytes a
// character, in room made for the bytes expected (see SelectionSize). Tells
// the progress the rows done and raises ELoadStopped when it is stopped.
QByteArray SelectionBytes(const quorbel::TMergedTable& table, TCellRectangle area, std::uint64_t expectedBytes,
                          TJobProgress* progress = nullptr);

// About how many bytes that text takes, judged from a sample of its rows.
std::uint64_t SelectionSize(const quorbel::TMergedTable& table, TCellRectangle area);
