/*
 * Splits the typed text of the dialog into names at double quotes, and resolves each name against
 * the folder shown or the home folder.
 */
#include "desktop/TypedFileNames.h"

#include <QFileInfo>

namespace {

void AddName(QStringList& names, const QString& name)
{
    if (!name.isEmpty())
        names << name;
}

}  // namespace

QStringList TypedFileNames(const QString& text)
{
    const QChar quote(u'"');
    QStringList names;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(quote, at);
        // Unquoted text before the next quote, or up to the end, is trimmed; `a "b c" d` gives a,
        // "b c" and d.
        AddName(names, text.mid(at, open < 0 ? -1 : open - at).trimmed());
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(quote, open + 1);
        // Quoted text is kept as typed, blanks included; a quote that is never closed runs to the
        // end of the text.
        AddName(names, text.mid(open + 1, close < 0 ? -1 : close - open - 1));
        if (close < 0)
            break;
        at = close + 1;
    }
    return names;
}

QString TypedFilePath(const QString& name, const QDir& folder)
{
    const QString inFolder = folder.filePath(name);
    const bool home = name == QLatin1String("~") || name.startsWith(QLatin1String("~/"));
    // A file literally named "~" in the folder wins over the home folder; otherwise "~/notes"
    // becomes the home path followed by "/notes".
    if (home && !QFileInfo::exists(inFolder))
        return QDir::homePath() + name.mid(1);
    return inFolder;
}
