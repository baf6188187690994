/*
 * Presents one TColumnSources record as a flat Qt table: a row per entry of fileNames_, a column
 * per merged title. Each cell looks in its column's list of fillers for the entry whose file index
 * equals the row; a hit shows a check mark with the file's spelling of the title as its tooltip.
 * Headers give the titles across and the file names down, the compression added where there is
 * one.
 */
#include "windows/ColumnSourcesModel.h"

#include "cells/ByteText.h"

#include <QFileInfo>

#include <algorithm>

TColumnSourcesModel::TColumnSourcesModel(std::vector<std::string> fileNames, quorbel::TColumnSources sources,
                                         QObject* parent)
    : QAbstractTableModel(parent), fileNames_(std::move(fileNames)), sources_(std::move(sources))
{
}

int TColumnSourcesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent would be a child level, which has no rows.
    return parent.isValid() ? 0 : static_cast<int>(fileNames_.size());
}

int TColumnSourcesModel::columnCount(const QModelIndex& parent) const
{
    // The count comes from titles, while Filler indexes sources_.sources by the same column, so
    // sources needs an entry for every title.
    return parent.isValid() ? 0 : static_cast<int>(sources_.titles.size());
}

// A column has few fillers, so looking through them costs less than a grid
// of files times columns would.
const quorbel::TColumnSource* TColumnSourcesModel::Filler(int file, int column) const
{
    const auto& fillers = sources_.sources[static_cast<std::size_t>(column)];
    // The first filler whose file index equals the row is the one shown.
    const auto found = std::find_if(fillers.begin(), fillers.end(), [file](const quorbel::TColumnSource& source) {
        return source.file == static_cast<std::size_t>(file);
    });
    return found == fillers.end() ? nullptr : &*found;
}

QVariant TColumnSourcesModel::data(const QModelIndex& index, int role) const
{
    // Rejects an invalid or out-of-range index before Filler indexes sources_.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const quorbel::TColumnSource* filler = Filler(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return filler ? QStringLiteral("\u2713") : QString();
    case Qt::ToolTipRole:
        // A cell no file filled gets no tooltip at all, not an empty one.
        return filler ? TextOfBytes(filler->spelling) : QVariant();
    case Qt::TextAlignmentRole:
        return Qt::AlignCenter;
    default:
        return {};
    }
}

QVariant TColumnSourcesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Any other role, or a negative section, gives nothing; display and tooltip share one text
    // except for file rows.
    if (section < 0 || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    if (orientation == Qt::Horizontal)
        return TextOfBytes(sources_.titles[static_cast<std::size_t>(section)]);
    const auto file = static_cast<std::size_t>(section);
    const QString path = LegibleText(fileNames_[file]);
    // A file row shows only the file name and keeps the full path for its tooltip; with a
    // compression name, "a.txt" reads "a.txt (name)".
    const QString name = role == Qt::ToolTipRole ? path : QFileInfo(path).fileName();
    const std::string_view compression = quorbel::CompressionName(sources_.compressions[file]);
    if (compression.empty())
        return name;
    // The length is passed explicitly, since a string_view need not end in a null byte.
    return tr("%1 (%2)").arg(name, QString::fromLatin1(compression.data(), static_cast<qsizetype>(compression.size())));
}
