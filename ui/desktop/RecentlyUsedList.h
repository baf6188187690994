#pragma once

#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

// The desktop's list of recently used files ($XDG_DATA_HOME/recently-used.xbel),
// which file managers and open dialogs show, shared by all programs.
// Entries of other programs stay as they are; the file is replaced whole,
// never left half written, and not at all when it cannot be read as such a
// list, so as not to lose what others put there.
QString RecentlyUsedListPath();

// Notes the file, named as the file system's bytes, as used by this
// program now; a name that is not a regular file is left out. False when
// the list could not be written.
bool AddToRecentlyUsed(const std::string& fileName, const QDateTime& now = QDateTime::currentDateTimeUtc());
// Notes the files in one rewrite of the list: a load of many files would
// otherwise read the list and replace it, synced to disk, once a file, on
// the window's thread. False when none is a regular file or the list could
// not be written.
bool AddToRecentlyUsed(const std::vector<std::string>& fileNames,
                       const QDateTime& now = QDateTime::currentDateTimeUtc());

// The file's address in the list: its absolute name, byte for byte,
// percent-encoded.
QString RecentlyUsedAddress(const std::string& fileName);
