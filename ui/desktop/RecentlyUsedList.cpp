/*
 * Updates the shared recently-used bookmark file. It reads the XML, or starts an empty document
 * when the file is missing, finds or adds one bookmark per regular file by its file URL, and
 * records this program's use in that bookmark's application metadata. It then trims the oldest
 * bookmarks and saves through QSaveFile. The list is parsed and written once per call, whatever
 * the number of files, and a document that cannot be read, or has another root, stops the call
 * before anything is written.
 */
#include "desktop/RecentlyUsedList.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// Where the list grows past this, its oldest entries go, as GTK's keeps it.
constexpr int kMostEntries = 1000;

const QString kBookmarkNamespace = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNamespace = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

QString Stamp(const QDateTime& time)
{
    // UTC time to milliseconds, with three zeros after it for six fractional digits: 12:00:00.123
    // becomes T12:00:00.123000Z. Since every stamp written here has this fixed form, sorting them
    // as text puts them in time order.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'000Z'"));
}

QDomDocument EmptyList()
{
    QDomDocument list;
    // An XML declaration, then an xbel root that declares the bookmark and mime prefixes the
    // elements added later use.
    list.appendChild(
        list.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = list.createElement(QStringLiteral("xbel"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    root.setAttribute(QStringLiteral("xmlns:bookmark"), kBookmarkNamespace);
    root.setAttribute(QStringLiteral("xmlns:mime"), kMimeNamespace);
    list.appendChild(root);
    return list;
}

// An absent list is an empty one; one that is there but unreadable is no
// list to write over.
std::optional<QDomDocument> ReadList(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return EmptyList();
    QDomDocument list;
    // A file that cannot be opened, does not parse, or has another root element gives nullopt, so
    // the caller writes nothing.
    if (!file.open(QIODevice::ReadOnly) || !list.setContent(&file)
        || list.documentElement().tagName() != QLatin1String("xbel"))
        return std::nullopt;
    return list;
}

QDomElement FindBookmark(const QDomElement& root, const QString& address)
{
    for (QDomElement bookmark = root.firstChildElement(QStringLiteral("bookmark")); !bookmark.isNull();
         bookmark = bookmark.nextSiblingElement(QStringLiteral("bookmark"))) {
        // Matching is exact equality of the href text, so addresses have to be built the same way
        // each time, as RecentlyUsedAddress builds them.
        if (bookmark.attribute(QStringLiteral("href")) == address)
            return bookmark;
    }
    return {};
}

// The first child of that name, or a new empty one when there is none, so repeated calls reuse the
// same element.
QDomElement ChildElement(QDomDocument& list, QDomElement parent, const QString& name)
{
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull())
        child = parent.appendChild(list.createElement(name)).toElement();
    return child;
}

// Looks in the bookmark's info for the metadata whose owner is the desktop-standard one, and
// returns its applications element. When that metadata is missing it is created, with a mime type
// of text/plain, whatever the file's kind.
QDomElement Applications(QDomDocument& list, QDomElement& bookmark)
{
    QDomElement info = ChildElement(list, bookmark, QStringLiteral("info"));
    for (QDomElement metadata = info.firstChildElement(QStringLiteral("metadata")); !metadata.isNull();
         metadata = metadata.nextSiblingElement(QStringLiteral("metadata"))) {
        if (metadata.attribute(QStringLiteral("owner")) == QLatin1String("http://freedesktop.org"))
            return ChildElement(list, metadata, QStringLiteral("bookmark:applications"));
    }
    QDomElement metadata = info.appendChild(list.createElement(QStringLiteral("metadata"))).toElement();
    metadata.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    QDomElement type = metadata.appendChild(list.createElement(QStringLiteral("mime:mime-type"))).toElement();
    type.setAttribute(QStringLiteral("type"), QStringLiteral("text/plain"));
    return ChildElement(list, metadata, QStringLiteral("bookmark:applications"));
}

void NoteUse(QDomDocument& list, QDomElement& bookmark, const QString& now)
{
    // Entries are keyed by application name, so another program's entry under the same bookmark
    // stays as it is.
    const QString program = QCoreApplication::applicationName();
    QDomElement applications = Applications(list, bookmark);
    QDomElement use = applications.firstChildElement(QStringLiteral("bookmark:application"));
    while (!use.isNull() && use.attribute(QStringLiteral("name")) != program)
        use = use.nextSiblingElement(QStringLiteral("bookmark:application"));
    if (use.isNull()) {
        use = applications.appendChild(list.createElement(QStringLiteral("bookmark:application"))).toElement();
        use.setAttribute(QStringLiteral("name"), program);
        // exec is the program name followed by %u, the file URL placeholder, in single quotes.
        use.setAttribute(QStringLiteral("exec"), QStringLiteral("'%1 %u'").arg(program));
    }
    use.setAttribute(QStringLiteral("modified"), now);
    // A missing or non-numeric count reads as 0, so the first use stores 1.
    use.setAttribute(QStringLiteral("count"), use.attribute(QStringLiteral("count")).toInt() + 1);
    // Both bookmark stamps move to now, so a file just used sorts as newest in DropOldest.
    bookmark.setAttribute(QStringLiteral("modified"), now);
    bookmark.setAttribute(QStringLiteral("visited"), now);
}

void DropOldest(QDomElement& root)
{
    std::vector<QDomElement> bookmarks;
    for (QDomElement bookmark = root.firstChildElement(QStringLiteral("bookmark")); !bookmark.isNull();
         bookmark = bookmark.nextSiblingElement(QStringLiteral("bookmark")))
        bookmarks.push_back(bookmark);
    // At most kMostEntries bookmarks are kept; with exactly that many, nothing is removed.
    if (bookmarks.size() <= kMostEntries)
        return;
    const auto modified = [](const QDomElement& b) { return b.attribute(QStringLiteral("modified")); };
    // Stamps sort as text in time order. stable_sort keeps file order among equal stamps, and a
    // bookmark with no modified attribute has an empty string, which sorts before all others.
    std::stable_sort(bookmarks.begin(), bookmarks.end(),
                     [&](const QDomElement& a, const QDomElement& b) { return modified(a) < modified(b); });
    // With 1003 bookmarks this removes the three with the earliest stamps.
    for (std::size_t i = 0; i < bookmarks.size() - kMostEntries; ++i)
        root.removeChild(bookmarks[i]);
}

bool WriteList(const QString& path, const QDomDocument& list)
{
    // Creates the data folder when it is missing; if that fails, the open below fails too.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write or a failed commit leaves the old file in place, since QSaveFile replaces it
    // only on commit.
    const QByteArray text = list.toByteArray(2);
    return file.write(text) == text.size() && file.commit();
}

}  // namespace

QString RecentlyUsedListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/recently-used.xbel");
}

QString RecentlyUsedAddress(const std::string& fileName)
{
    std::error_code unknown;
    // Made absolute and lexically normal, so "./b" and "a/../b" in the same folder give the same
    // address; symlinks are not resolved.
    const std::string absolute = std::filesystem::absolute(fileName, unknown).lexically_normal().string();
    return QStringLiteral("file://")
        + QString::fromLatin1(QByteArray::fromStdString(absolute).toPercentEncoding("/-._~!$&'()*+,;=:@"));
}

bool AddToRecentlyUsed(const std::vector<std::string>& fileNames, const QDateTime& now)
{
    std::vector<std::string> files;
    std::error_code unknown;
    std::copy_if(fileNames.begin(), fileNames.end(), std::back_inserter(files),
                 [&unknown](const std::string& name) { return std::filesystem::is_regular_file(name, unknown); });
    if (files.empty())
        return false;
    const QString path = RecentlyUsedListPath();
    std::optional<QDomDocument> list = ReadList(path);
    if (!list)
        return false;
    QDomElement root = list->documentElement();
    const QString stamp = Stamp(now);
    for (const std::string& fileName : files) {
        const QString address = RecentlyUsedAddress(fileName);
        QDomElement bookmark = FindBookmark(root, address);
        if (bookmark.isNull()) {
            // A name repeated in fileNames finds the bookmark added the first time, so it is
            // updated twice and counts two uses.
            bookmark = root.appendChild(list->createElement(QStringLiteral("bookmark"))).toElement();
            bookmark.setAttribute(QStringLiteral("href"), address);
            bookmark.setAttribute(QStringLiteral("added"), stamp);
        }
        NoteUse(*list, bookmark, stamp);
    }
    // Trimming comes after all the updates, so the files just used carry the current stamp when
    // the oldest are sorted out.
    DropOldest(root);
    return WriteList(path, *list);
}

bool AddToRecentlyUsed(const std::string& fileName, const QDateTime& now)
{
    return AddToRecentlyUsed(std::vector<std::string>{fileName}, now);
}
