#include "messages/NearMatchWarnings.h"

#include "cells/ByteText.h"
#include "text/ShownBytes.h"
#include "titles/NearMatches.h"

#include <QCoreApplication>

namespace {

// The characters that tell such titles apart and that would not show, or
// would show as part of the character before them, escaped as the report
// of quorbel-merge escapes them.
QString Visible(const QString& title)
{
    QString shown;
    for (const char32_t c : title.toUcs4()) {
        if (quorbel::IsInvisibleInTitle(c))
            shown += QStringLiteral("\\u")
                + QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

}  // namespace

QStringList NearMatchWarnings(const std::vector<std::string>& titles)
{
    QStringList warnings;
    for (const quorbel::TNearMatch& match : quorbel::NearMatches(titles)) {
        QString line = QCoreApplication::translate("TColumnSourcesWindow", "Columns ");
        for (std::size_t i = 0; i < match.columns.size(); ++i)
            line += QString::fromStdString(std::string(quorbel::ListSeparator(i, match.columns.size())))
                + QStringLiteral("%1 \"%2\"")
                      .arg(match.columns[i] + 1)
                      .arg(Visible(TextOfBytes(titles[match.columns[i]])));
        warnings << line + QCoreApplication::translate("TColumnSourcesWindow", " differ only by ")
                + QString::fromStdString(quorbel::KindsText(match.kinds));
    }
    return warnings;
}
