/*
 * Keeps recent loads in QSettings as a list of byte arrays, one per load, with the names of a load
 * joined by NUL bytes. Reading drops empty loads and stops at kRecentLoads; remembering reads that
 * list, reorders it and writes it back whole.
 */
#include "desktop/RecentLoads.h"

#include <QByteArray>
#include <QSettings>
#include <QVariantList>

#include <algorithm>

namespace {

const QString kKey = QStringLiteral("RecentLoads");

// No file name holds a NUL byte, so it parts the names of one load.
QByteArray Joined(const TLoadedFiles& files)
{
    QByteArray joined;
    for (const std::string& name : files) {
        if (!joined.isEmpty())
            joined += '\0';
        joined += QByteArray::fromStdString(name);
    }
    return joined;
}

TLoadedFiles Split(const QByteArray& joined)
{
    TLoadedFiles files;
    // Empty pieces, such as from two NULs in a row, are dropped, so an empty name never comes
    // back.
    for (const QByteArray& name : joined.split('\0')) {
        if (!name.isEmpty())
            files.push_back(name.toStdString());
    }
    return files;
}

}  // namespace

std::vector<TLoadedFiles> RecentLoads(const QSettings& settings)
{
    std::vector<TLoadedFiles> loads;
    for (const QVariant& load : settings.value(kKey).toList()) {
        TLoadedFiles files = Split(load.toByteArray());
        // Stored loads past the tenth are ignored, as are ones that split into nothing.
        if (!files.empty() && loads.size() < kRecentLoads)
            loads.push_back(std::move(files));
    }
    return loads;
}

void RememberLoad(QSettings& settings, const TLoadedFiles& files)
{
    std::vector<TLoadedFiles> loads = RecentLoads(settings);
    // An equal load, with the same names in the same order, is removed wherever it stood; loading
    // [a,b] onto [c, [a,b]] gives [[a,b], c].
    std::erase(loads, files);
    loads.insert(loads.begin(), files);
    // With eleven loads after the insert, the last and oldest one is cut.
    loads.resize(std::min<std::size_t>(loads.size(), kRecentLoads));
    QVariantList stored;
    for (const TLoadedFiles& load : loads)
        stored << Joined(load);
    settings.setValue(kKey, stored);
}
