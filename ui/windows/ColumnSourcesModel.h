#pragma once

#include "titles/ColumnSources.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

// Which loaded file filled which column: a row per load, a column per
// column of the table. A mark shows where a file filled a column; its
// tooltip gives the file's spelling of the title.
class TColumnSourcesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    TColumnSourcesModel(std::vector<std::string> fileNames, quorbel::TColumnSources sources, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const quorbel::TColumnSource* Filler(int file, int column) const;

    std::vector<std::string> fileNames_;
    quorbel::TColumnSources sources_;
};
