#include "desktop/DroppedFiles.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace {

// QUrl::toLocalFile() decodes the path as UTF-8, which turns every other byte
// into U+FFFD; the percent-encoded path still holds them all. A host goes in
// front as toLocalFile() puts it.
std::string LocalFileName(const QUrl& url)
{
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString host = url.host();
    return (host.isEmpty() ? path : "//" + QFile::encodeName(host) + path).toStdString();
}

}  // namespace

std::vector<std::string> DroppedFiles(const QMimeData& data)
{
    std::vector<std::string> names;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            return {};
        names.push_back(LocalFileName(url));
    }
    return names;
}
