/*
 * Turns a path Qt shows as text back into file-system bytes. The plain encoding is used when the
 * text has no U+FFFD or when that name exists; otherwise the path is rebuilt one part at a time,
 * and each part holding U+FFFD is matched against the real entries of its folder.
 */
#include "desktop/FileSystemName.h"

#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <optional>

namespace {

bool Exists(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

std::optional<std::string> OnlyEntryShownAs(const std::string& folder, const QString& part)
{
    // closedir runs on every return once the folder is open.
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.c_str()), closedir);
    if (!entries)
        return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = readdir(entries.get())) {
        if (QFile::decodeName(entry->d_name) != part)
            continue;
        // A second match makes the part ambiguous, so no entry is chosen.
        if (found)
            return std::nullopt;
        found = entry->d_name;
    }
    return found;
}

std::string PartBytes(const std::string& folder, const QString& part)
{
    if (part.contains(QChar::ReplacementCharacter))
        if (std::optional<std::string> entry = OnlyEntryShownAs(folder, part))
            return *std::move(entry);
    return QFile::encodeName(part).toStdString();
}

}  // namespace

std::string FileSystemName(const QString& name)
{
    std::string bytes = QFile::encodeName(name).toStdString();
    if (!name.contains(QChar::ReplacementCharacter) || Exists(bytes))
        return bytes;
    bytes.clear();
    const QStringList parts = name.split(u'/');
    for (qsizetype at = 0; at < parts.size(); ++at) {
        if (at > 0)
            bytes += '/';
        // Each part is looked up in the folder built so far, and a relative path starts in ".".
        // For "/a/b" the empty first part leaves bytes empty, and the "/" added next makes "a" be
        // looked up in the root.
        bytes += PartBytes(bytes.empty() ? "." : bytes, parts[at]);
    }
    return bytes;
}
