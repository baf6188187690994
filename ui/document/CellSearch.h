#pragma once

#include "cells/CellMatch.h"
#include "table/MergedTable.h"
#include "table/RowReader.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>

// Looks through the data cells of the table row by row, in the order rows
// and columns have now, from a cell on (that cell itself last), round past
// the end to the start. It works in short slices from the event loop, so the
// window stays usable on tables of gigabytes; the table is read in place,
// and a change made meanwhile is seen by the rows not yet looked at.
class TCellSearch : public QObject {
    Q_OBJECT

public:
    using Index = quorbel::TMergedTable::Index;

    explicit TCellSearch(const quorbel::TMergedTable& table, QObject* parent = nullptr);

    // From cell (c, r) of the table on, forwards or backwards.
    void Start(TCellMatch match, Index c, Index r, bool forward);
    void Stop();

signals:
    void progress(std::int64_t rowsDone, std::int64_t rows);
    void found(Index c, Index r);
    void notFound();

private:
    void Slice();
    std::optional<Index> MatchInRow(Index r, Index after, Index upTo);

    const quorbel::TMergedTable& table_;
    QTimer timer_;
    std::optional<TCellMatch> match_;
    Index startC_ = 0;
    Index startR_ = 0;
    bool forward_ = true;
    std::int64_t rowsDone_ = 0;
    quorbel::TRowReader rows_;
};
