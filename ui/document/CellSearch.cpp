#include "document/CellSearch.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// Long enough for much work per slice, short enough for the window to
// answer keys and paint between slices.
constexpr int kSliceMilliseconds = 20;
constexpr int kRowsBetweenClockLooks = 256;

}  // namespace

TCellSearch::TCellSearch(const quorbel::TMergedTable& table, QObject* parent)
    : QObject(parent), table_(table), rows_(table)
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &TCellSearch::Slice);
}

void TCellSearch::Start(TCellMatch match, Index c, Index r, bool forward)
{
    match_.emplace(std::move(match));
    startC_ = c;
    startR_ = r;
    forward_ = forward;
    rowsDone_ = 0;
    timer_.start();
}

void TCellSearch::Stop() { timer_.stop(); }

// Cells of row r from column `from` to column `to`, both included, looked at
// in the direction of the search.
std::optional<TCellSearch::Index> TCellSearch::MatchInRow(Index r, Index from, Index to)
{
    from = std::max(from, table_.FixedCols());
    to = std::min(to, table_.ColCount() - 1);
    if (from > to)
        return std::nullopt;
    // A row's line holds all its cells but the label, which then stands at 0.
    const std::optional<std::string_view> line = from > 0 ? rows_.Line(r) : std::nullopt;
    if (line && !match_->MayBeIn(*line))
        return std::nullopt;
    const std::span<const std::string_view> cells = rows_.Cells(r);
    for (Index i = 0; i <= to - from; ++i) {
        const Index c = forward_ ? from + i : to - i;
        if (match_->Matches(cells[static_cast<std::size_t>(c)]))
            return c;
    }
    return std::nullopt;
}

// Row k of the search is k rows on from the start; the start row comes
// twice, first for the cells past the start cell, last for those before.
void TCellSearch::Slice()
{
    QElapsedTimer clock;
    clock.start();
    // Row 0 holds the titles even where no row is fixed, as in an empty table.
    const Index first = std::max<Index>(table_.FixedRows(), 1);
    const std::int64_t rows = table_.RowCount() - first;
    const Index last = table_.ColCount() - 1;
    if (rows <= 0) {
        timer_.stop();
        emit notFound();
        return;
    }
    const std::int64_t start = std::clamp<std::int64_t>(startR_ - first, 0, std::max<std::int64_t>(rows - 1, 0));
    for (int looked = 0; rowsDone_ <= rows; ++rowsDone_) {
        if (++looked % kRowsBetweenClockLooks == 0 && clock.elapsed() >= kSliceMilliseconds) {
            emit progress(rowsDone_, rows);
            return;
        }
        const std::int64_t step = forward_ ? rowsDone_ : -rowsDone_;
        const Index r = first + ((start + step) % rows + rows) % rows;
        Index from = 0;
        Index to = last;
        if (rowsDone_ == 0)
            (forward_ ? from : to) = forward_ ? startC_ + 1 : startC_ - 1;
        else if (rowsDone_ == rows)
            (forward_ ? to : from) = startC_;
        if (const auto c = MatchInRow(r, from, to)) {
            timer_.stop();
            emit found(*c, r);
            return;
        }
    }
    timer_.stop();
    emit notFound();
}
