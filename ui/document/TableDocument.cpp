/*
 * Carries out every change to the merged table through the undo stack, and runs the long work on
 * it off the window's thread. Public edits clamp or check their arguments and push a command from
 * TableCommands. The command calls back WriteCell, SetCells or one of the ...Now methods, which
 * change table_ and emit the signals the views follow. Loads queue in loads_: ReadNext reads the
 * front load's next file on reader_, and FileRead parks the result. AppendHeld merges it unless a
 * job holds appends, then reads on, and EndLoad moves to the next load. Saving, copying, sorting,
 * removing duplicates and filtering run on job_ through Start, which holds appends until the job
 * ends.
 */
#include "document/TableDocument.h"

#include "cells/ByteText.h"
#include "document/SelectionBytes.h"
#include "document/TableCommands.h"
#include "files/Errors.h"
#include "messages/FailureText.h"
#include "stream/SourceColumn.h"
#include "table/CellOrder.h"
#include "table/DuplicateRows.h"
#include "table/LoadMemory.h"
#include "table/ResultWriter.h"
#include "table/RowReader.h"
#include "table/TableLoad.h"
#include "text/Utf8.h"
#include "titles/TitleKey.h"

#include <algorithm>

namespace {

// True only when rows lists 0, 1, 2, … in order and has exactly count entries. For example,
// {0,1,2} with count 3 is true, {0,2,1} fails at place 1, and {0,1} with count 3 is false.
bool EveryRowInPlace(const std::vector<std::uint32_t>& rows, std::uint64_t count)
{
    for (std::size_t place = 0; place < rows.size(); ++place)
        if (rows[place] != place)
            return false;
    // The length check catches an order that keeps every place but drops trailing rows: {0,1}
    // against three rows loses row 2.
    return rows.size() == count;
}

}  // namespace

// One queued Load call: its names, how far reading and appending have come, its progress, and how
// long it stood held.
struct TTableDocument::TLoad {
    std::vector<std::string> fileNames;
    // The next file to read, counted from the end of the list.
    std::size_t read = 0;
    // Files already merged into the table, as FilesAppended reports them.
    std::size_t appended = 0;
    TLoadProgress progress;
    // Runs while the load is not held up by a job.
    QElapsedTimer clock;
    // Milliseconds summed over earlier holds; `held` runs only during the current hold and is
    // invalid otherwise.
    std::int64_t heldTime = 0;
    QElapsedTimer held;
    // A file read but not yet merged, because appends were held when reading ended; AppendHeld
    // takes it.
    std::shared_ptr<const quorbel::TTextFile> waiting;

    // Wall time less all held time, past and current: clock 10000 ms, heldTime 3000 and a current
    // hold of 500 give 6500.
    std::int64_t Elapsed() const { return clock.elapsed() - heldTime - (held.isValid() ? held.elapsed() : 0); }
};

TTableDocument::TTableDocument(QObject* parent) : QObject(parent), undo_(this)
{
    // The stack's clean state stands for "no unsaved edits": Save calls setClean and Load and
    // Clear call clear(), so the inverted signal keeps modifiedChanged in step.
    connect(&undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

TTableDocument::~TTableDocument()
{
    StopLoads();
    job_.Stop();
}

std::optional<QString> TTableDocument::ChangeRefused() const
{
    if (!Working())
        return std::nullopt;
    // Only a running job refuses here; RefusedWhileBusy adds the refusal while files load.
    return tr("The table cannot change while %1 runs; Esc stops it.").arg(WorkName().toLower());
}

void TTableDocument::Append(quorbel::T2dVariantArrayString block)
{
    table_.WriteSingleFileToStringGrid(std::move(block));
    emit reshaped();
}

void TTableDocument::Clear()
{
    // Clearing is no step to undo; emptying the stack also makes it clean, so the document reads
    // unmodified.
    undo_.clear();
    table_.DeleteDataTable();
    fileName_.clear();
    emit reshaped();
}

void TTableDocument::EditCell(Index c, Index r, std::string text)
{
    // Closing an editor writes its text once more; an unchanged cell is no
    // step to undo.
    if (table_.CellSize(c, r) == text.size() && table_.Cell(c, r) == text)
        return;
    // The counter, raised by BeginCellEdit, goes with the command so it can tell which editor
    // opening the text belongs to.
    undo_.push(new TEditCellCommand(*this, c, r, std::move(text), cellEdits_));
}

std::int64_t TTableDocument::Paste(Index c, Index r, std::vector<std::vector<std::string>> rows)
{
    std::int64_t leftOut = 0;
    // Rows from r to the table's end: with 10 rows, r = 8 and 5 pasted rows this is 2; an r past
    // the end clamps to 0.
    const auto rowsThatFit = static_cast<std::size_t>(std::clamp<Index>(table_.RowCount() - r, 0, rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Rows below the table get a fit of 0, so all their cells count as left out. With 6
        // columns, c = 4 and a row of 5 cells, fit is 2 and 3 cells are left out.
        const auto fit = row < rowsThatFit ? static_cast<std::size_t>(std::max<Index>(table_.ColCount() - c, 0)) : 0;
        if (rows[row].size() > fit) {
            leftOut += static_cast<std::int64_t>(rows[row].size() - fit);
            rows[row].resize(fit);
        }
    }
    // The dropped rows were already counted in leftOut.
    rows.resize(rowsThatFit);
    InEncodingShown(c, r, rows);
    // When trimming emptied every row there is nothing to undo, so no command is pushed.
    if (std::any_of(rows.begin(), rows.end(), [](const auto& row) { return !row.empty(); }))
        undo_.push(new TPasteCommand(*this, c, r, std::move(rows)));
    return leftOut;
}

// What is pasted is stored as if typed: in the code page where the cell
// shows in it, so that a cell copied and pasted back keeps its bytes.
void TTableDocument::InEncodingShown(Index c, Index r, std::vector<std::vector<std::string>>& rows) const
{
    // The cells are looked at where they lie: one may hold a gigabyte.
    quorbel::TRowReader reader(table_);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::span<const std::string_view> shown = reader.Cells(r + static_cast<Index>(row));
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            std::string& cell = rows[row][column];
            // ASCII bytes read the same in either encoding, so only a cell with a high byte may
            // need converting.
            const bool ascii = std::all_of(cell.begin(), cell.end(), [](char byte) { return (byte & 0x80) == 0; });
            const auto at = static_cast<std::size_t>(c) + column;
            // A cell is re-encoded only where the table already holds one at that place whose
            // bytes are not valid UTF-8; otherwise the pasted UTF-8 is stored as it is.
            if (!ascii && at < shown.size() && !quorbel::IsUtf8(shown[at]))
                cell = BytesOfText(QString::fromStdString(cell), true);
        }
    }
}

void TTableDocument::Delete(TRectangle area)
{
    // Clamped to the data area, so fixed rows and columns are never emptied; an area wholly
    // outside it pushes nothing.
    area.left = std::max<Index>(area.left, table_.FixedCols());
    area.top = std::max<Index>(area.top, table_.FixedRows());
    area.right = std::min(area.right, table_.ColCount() - 1);
    area.bottom = std::min(area.bottom, table_.RowCount() - 1);
    if (area.left > area.right || area.top > area.bottom)
        return;
    undo_.push(new TDeleteCommand(*this, area));
}

void TTableDocument::MoveRow(Index from, Index to) { undo_.push(new TMoveRowCommand(*this, from, to)); }

void TTableDocument::MoveColumn(Index from, Index to) { undo_.push(new TMoveColumnCommand(*this, from, to)); }

void TTableDocument::DeleteRows(Index top, Index bottom)
{
    // Row 0 is the title row and never goes.
    top = std::max<Index>(top, 1);
    bottom = std::min(bottom, table_.RowCount() - 1);
    if (top > bottom)
        return;
    // Deleting rows is expressed as a new row order, so undo swaps the old order back in.
    undo_.push(new TRowOrderCommand(*this, table_.RowsDeleted(top, bottom), tr("Delete rows")));
}

// An order undone would drop the rows appended after it was made.
std::optional<QString> TTableDocument::OrderRefused(bool whileFiltering) const
{
    if (std::optional<QString> refused =
            RefusedWhileBusy(tr("Rows cannot be sorted or removed while files load; Esc stops the load.")))
        return refused;
    // Sorting or removing duplicates under a filter would leave the hidden rows behind, so only
    // callers that pass whileFiltering go ahead.
    if (!whileFiltering && table_.RowOrder().Filtering())
        return tr("Rows are sorted and their duplicates removed with every row shown: Data > Filter, Show all.");
    return std::nullopt;
}

void TTableDocument::DeleteColumns(Index first, Index last)
{
    // Column 0 and the fixed columns never go, whichever is further right.
    first = std::max<Index>(first, std::max<Index>(table_.FixedCols(), 1));
    last = std::min(last, table_.ColCount() - 1);
    if (first <= last)
        undo_.push(new TDeleteColumnsCommand(*this, first, last));
}

// While files load, a step undone would meet rows, columns and blocks that
// came after it; while a job reads the table, it must not change under it.
std::optional<QString> TTableDocument::RefusedWhileBusy(const QString& whileLoading) const
{
    // The job is checked first, so its message wins while a job runs during a load.
    if (std::optional<QString> refused = ChangeRefused())
        return refused;
    if (Loading())
        return whileLoading;
    return std::nullopt;
}

void TTableDocument::RefuseColumnChange(const QString& whileLoading) const
{
    // Throws, with the reason as its text, for the caller to show.
    if (const std::optional<QString> refused = RefusedWhileBusy(whileLoading))
        throw quorbel::EQuorbelError(refused->toStdString());
}

// Later columns first, so that the places of those still to join hold.
void TTableDocument::JoinColumns(std::vector<Index> columns)
{
    RefuseColumnChange(tr("Columns cannot be joined while files load; Esc stops the load."));
    // Every pair is checked before anything changes, so a refused pair leaves the table as it was.
    std::sort(columns.begin(), columns.end());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        for (std::size_t j = i + 1; j < columns.size(); ++j) {
            if (const std::optional<std::string> refused = table_.JoinRefused(columns[i], columns[j]))
                throw quorbel::EQuorbelError(*refused);
        }
    }
    // A single column, or none, needs no join; it still passes the checks above.
    if (columns.size() < 2)
        return;
    undo_.beginMacro(tr("Join columns"));
    // Joins run from the last column back to the second, each into the first. For {2,5,7}, 7 joins
    // first and then 5; joining 5 first would move 7 to place 6. The macro makes them one undo
    // step.
    for (std::size_t j = columns.size() - 1; j > 0; --j)
        undo_.push(new TJoinColumnsCommand(*this, columns.front(), columns[j]));
    undo_.endMacro();
}

void TTableDocument::AddSourceColumn(std::string title)
{
    RefuseColumnChange(tr("A source column cannot be added while files load; Esc stops the load."));
    if (title.empty() || !quorbel::FitsInACell(title))
        throw quorbel::EQuorbelError(
            tr("The title of a column cannot be empty or hold a tab or line break.").toStdString());
    // Starts at 1: column 0 is the label column and its title is not compared.
    for (Index c = 1; c < table_.ColCount(); ++c) {
        const std::string existing = table_.Cell(c, 0);
        if (quorbel::SameTitleKey(existing, title))
            throw quorbel::EQuorbelError(tr("Column %1 is titled \"%2\", which matches \"%3\" by the title rule: "
                                            "the two columns could not be told apart.")
                                             .arg(c)
                                             .arg(QString::fromStdString(existing), QString::fromStdString(title))
                                             .toStdString());
    }
    undo_.push(new TAddSourceColumnCommand(*this, std::move(title)));
}

void TTableDocument::WriteCell(Index c, Index r, const std::optional<std::string>& written)
{
    // RestoreCell takes the optional as it is; ForgetCells passes nullopt through the same call.
    table_.RestoreCell(c, r, written);
    emit cellsChanged(c, r, c, r);
}

void TTableDocument::SetCells(TRectangle area, const std::vector<std::vector<std::string>>& rows)
{
    // Rows may be ragged; only the cells given are written, while the signal covers the whole
    // area.
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            table_.SetCell(area.left + static_cast<Index>(column), area.top + static_cast<Index>(row),
                           rows[row][column]);
    emit cellsChanged(area.left, area.top, area.right, area.bottom);
}

void TTableDocument::ForgetCells(TRectangle area, const std::vector<TWrittenCell>& kept)
{
    // Every cell of the area is reset first and the kept cells are written back after, since the
    // kept cells lie inside the area and would otherwise be reset too.
    for (Index r = area.top; r <= area.bottom; ++r)
        for (Index c = area.left; c <= area.right; ++c)
            table_.RestoreCell(c, r, std::nullopt);
    for (const TWrittenCell& cell : kept)
        table_.SetCell(cell.c, cell.r, cell.text);
    emit cellsChanged(area.left, area.top, area.right, area.bottom);
}

void TTableDocument::EmptyCells(TRectangle area)
{
    table_.EmptyCells(area.left, area.top, area.right, area.bottom);
    emit cellsChanged(area.left, area.top, area.right, area.bottom);
}

void TTableDocument::UndoEmptyCells(TRectangle area)
{
    table_.UndoEmptyCells();
    emit cellsChanged(area.left, area.top, area.right, area.bottom);
}

void TTableDocument::MoveRowNow(Index from, Index to)
{
    table_.MoveRow(from, to);
    emit rowMoved(from, to);
}

void TTableDocument::MoveColumnNow(Index from, Index to)
{
    // The views are told before and after the move, so they can follow it between the two signals.
    emit columnMoving(from, to);
    table_.MoveColumn(from, to);
    emit columnMoved();
}

void TTableDocument::SwapRowOrder(quorbel::TRowOrder& order)
{
    table_.SwapRowOrder(order);
    emit rowsReordered();
}

std::vector<std::uint32_t> TTableDocument::TakeColumnsNow(Index first, Index last)
{
    emit columnsRemoving(first, last);
    std::vector<std::uint32_t> taken = table_.TakeColumns(first, last);
    emit columnsRemoved();
    return taken;
}

void TTableDocument::PutColumnsBackNow(Index first, const std::vector<std::uint32_t>& taken)
{
    // The announced range is first to first + n - 1: three columns put back at 4 are 4 to 6.
    emit columnsInserting(first, first + static_cast<Index>(taken.size()) - 1);
    table_.PutColumnsBack(first, taken);
    emit columnsInserted();
}

quorbel::TMergedTable::TJoin TTableDocument::JoinColumnsNow(Index left, Index right)
{
    // A join removes the right column and rewrites the left one in every row, title row included.
    emit columnsRemoving(right, right);
    quorbel::TMergedTable::TJoin join = table_.JoinColumns(left, right);
    emit columnsRemoved();
    emit cellsChanged(left, 0, left, table_.RowCount() - 1);
    return join;
}

void TTableDocument::UndoJoinNow(Index left, const quorbel::TMergedTable::TJoin& join)
{
    emit columnsInserting(join.right, join.right);
    table_.UndoJoin(join);
    emit columnsInserted();
    emit cellsChanged(left, 0, left, table_.RowCount() - 1);
}

void TTableDocument::AddSourceColumnNow(const std::string& title)
{
    // The new column takes the place just past the current last one.
    emit columnsInserting(table_.ColCount(), table_.ColCount());
    table_.AddSourceColumn(title);
    emit columnsInserted();
}

// Undo goes strictly back, so the column stands last again.
void TTableDocument::RemoveSourceColumnNow()
{
    emit columnsRemoving(table_.ColCount() - 1, table_.ColCount() - 1);
    table_.RemoveSourceColumn();
    emit columnsRemoved();
}

void TTableDocument::Load(std::vector<std::string> fileNames)
{
    // CheckMemory refuses before anything changes, so a refused load leaves the queue and history
    // alone.
    const quorbel::TLoadNeeds needs = quorbel::LoadNeeds(fileNames);
    quorbel::CheckMemory(needs);
    // Edits made while the files are read stay undoable.
    if (loads_.empty())
        undo_.clear();
    auto load = std::make_unique<TLoad>();
    load->fileNames = std::move(fileNames);
    load->progress.Starting(needs.bytes);
    load->clock.start();
    // When a job already holds appends, the new load's clock stands from the start.
    if (holds_ > 0)
        load->held.start();
    loads_.push_back(std::move(load));
    emit loadsChanged();
    // A load queued behind another begins when EndLoad finishes the one before it.
    if (loads_.size() == 1)
        ReadNext();
}

void TTableDocument::StopLoads()
{
    // Marks each load stopped; the next ReadNext sees it and ends the load, and EndLoad then
    // clears the queue.
    for (const auto& load : loads_)
        load->progress.Stop();
}

std::size_t TTableDocument::FilesAppended() const { return loads_.empty() ? 0 : loads_.front()->appended; }

std::size_t TTableDocument::FilesNamed() const { return loads_.empty() ? 0 : loads_.front()->fileNames.size(); }

QString TTableDocument::LoadText() const
{
    return loads_.empty() ? QString() : loads_.front()->progress.Text(loads_.front()->Elapsed());
}

// The file is only read there; what it holds is mapped onto the table when
// it is appended, so that whatever ran meanwhile (a Clear, an edit of a
// title) counts.
void TTableDocument::ReadNext()
{
    TLoad& load = *loads_.front();
    const std::size_t count = load.fileNames.size();
    // All files read, or stopped: the load ends.
    if (load.read == count || load.progress.Stopped())
        return EndLoad();
    // Names are read from the end: with three names, number 1 reads index 2, then 1, then 0.
    const std::size_t number = ++load.read;
    const std::string fileName = load.fileNames[count - number];
    // A shared holder, so the file read on the reader's thread reaches the callback that finishes.
    auto file = std::make_shared<std::shared_ptr<const quorbel::TTextFile>>();
    TLoadProgress* progress = &load.progress;
    reader_.Run(
        [fileName, file, progress, number, count](TJobProgress&) {
            *file = quorbel::TTextFile::Read(fileName, [=](std::uint64_t done, std::uint64_t total) {
                return progress->Reading(number, count, done, total);
            });
        },
        [this, file](std::exception_ptr failure) { FileRead(*file, failure); });
}

void TTableDocument::FileRead(std::shared_ptr<const quorbel::TTextFile> file, std::exception_ptr failure)
{
    // A failure ends the load; one for which FailureText gives no text is not reported.
    if (failure) {
        EndLoad();
        if (const std::optional<std::string> text = FailureText(failure))
            emit failed(*text);
        return;
    }
    // Parked first; while a job holds appends, HoldAppends(false) merges it later.
    loads_.front()->waiting = std::move(file);
    if (holds_ == 0)
        AppendHeld();
}

void TTableDocument::AppendHeld()
{
    TLoad& load = *loads_.front();
    // `read` counts from the end, so size - read names the file just read.
    const std::string& fileName = load.fileNames[load.fileNames.size() - load.read];
    try {
        quorbel::T2dVariantArrayString block;
        // Taking `waiting` empties it, so a later HoldAppends does not append the same file again.
        quorbel::FillBlock(table_, std::exchange(load.waiting, nullptr), fileName, block, 1, 2);
        Append(std::move(block));
    } catch (const std::exception& error) {
        EndLoad();
        emit failed(FailureText(error));
        return;
    }
    ++load.appended;
    load.progress.Appended();
    // The file name becomes the last file appended.
    fileName_ = fileName;
    ReadNext();
}

// A load stopped by the user stops those waiting behind it too.
void TTableDocument::EndLoad()
{
    // Read before the pop, which destroys the load.
    const bool stopped = loads_.front()->progress.Stopped();
    loads_.pop_front();
    // A stopped load takes the loads queued behind it away too.
    if (stopped)
        loads_.clear();
    emit loadsChanged();
    if (!loads_.empty())
        ReadNext();
}

void TTableDocument::HoldAppends(bool hold)
{
    // Holds nest: appends resume only when every hold has been released.
    holds_ += hold ? 1 : -1;
    for (const auto& load : loads_) {
        if (holds_ > 0 && !load->held.isValid())
            load->held.start();
        if (holds_ == 0 && load->held.isValid()) {
            // The finished hold's time is added so Elapsed leaves it out.
            load->heldTime += load->held.elapsed();
            load->held.invalidate();
        }
    }
    // A file read during the hold is appended now.
    if (holds_ == 0 && !loads_.empty() && loads_.front()->waiting)
        AppendHeld();
}

QString TTableDocument::WorkName() const
{
    switch (work_) {
    case TWorkKind::Saving:
        return tr("Saving");
    case TWorkKind::Copying:
        return tr("Copying");
    case TWorkKind::Sorting:
        return tr("Sorting");
    case TWorkKind::RemovingDuplicates:
        return tr("Removing duplicate rows");
    case TWorkKind::Filtering:
        return tr("Filtering");
    }
    // Reached by no listed kind; gives an empty name.
    return {};
}

QString TTableDocument::StoppedText() const
{
    if (work_ == TWorkKind::Copying)
        return tr("Copying stopped; the clipboard is unchanged.");
    return tr("%1 stopped; the table is unchanged.").arg(WorkName());
}

void TTableDocument::Start(TWorkKind kind, TJob::TWork work, std::function<void()> done)
{
    // Set before the job runs, so WorkName and Saving are right while it does; StoppedText reads
    // it after the job has ended.
    work_ = kind;
    // Loads keep reading, but nothing is appended while the job reads the table; the finishing
    // callback releases the hold before `done` runs.
    HoldAppends(true);
    job_.Run(std::move(work), [this, done = std::move(done)](std::exception_ptr failure) {
        HoldAppends(false);
        emit workChanged();
        // `done` runs only when the job succeeded.
        if (!failure)
            return done();
        if (const std::optional<std::string> text = FailureText(failure))
            emit failed(*text);
        else
            emit stopped();
    });
    emit workChanged();
}

void TTableDocument::Save(std::string fileName)
{
    Start(
        TWorkKind::Saving,
        [this, fileName](TJobProgress& progress) {
            // The callback returns false once the user stops the job, which tells WriteResult to
            // stop writing.
            quorbel::WriteResult(table_, fileName, [&progress](std::uint64_t done, std::uint64_t total) {
                progress.Set(done, total);
                return !progress.Stopped();
            });
        },
        [this, fileName] {
            fileName_ = fileName;
            // Marks the history clean, which emits modifiedChanged(false).
            undo_.setClean();
            emit saved();
        });
}

void TTableDocument::Copy(TRectangle area, std::uint64_t expectedBytes)
{
    // Filled on the job's thread and read by the callback that finishes.
    auto text = std::make_shared<QByteArray>();
    Start(
        TWorkKind::Copying,
        [this, area, expectedBytes, text](TJobProgress& progress) {
            *text = SelectionBytes(table_, area, expectedBytes, &progress);
        },
        [this, text] { emit copied(*text); });
}

void TTableDocument::Sort(Index c, bool descending)
{
    Reorder(
        TWorkKind::Sorting,
        [this, c, descending](const quorbel::TWorkProgress& progress) {
            // Picked gives nothing when the rows are already in order, so no undo step is pushed.
            return Picked(quorbel::SortedRows(table_, c, descending, quorbel::TextCollationKey, progress));
        },
        descending ? tr("Sort descending") : tr("Sort ascending"));
}

void TTableDocument::RemoveDuplicates()
{
    Reorder(
        TWorkKind::RemovingDuplicates,
        [this](const quorbel::TWorkProgress& progress) {
            return Picked(quorbel::RowsWithoutDuplicates(table_, progress));
        },
        tr("Remove duplicate rows"), [this](std::uint64_t gone) { emit duplicatesRemoved(gone); });
}

void TTableDocument::Filter(TRowFilter filter)
{
    Reorder(
        TWorkKind::Filtering,
        [this, filter = std::move(filter)](const quorbel::TWorkProgress& progress) {
            // Unlike Sort, the result is not passed through Picked, so even a filter that keeps
            // every row is a step.
            return table_.RowOrder().ShowingOnly(RowsShown(table_, filter, progress));
        },
        tr("Filter"));
}

void TTableDocument::ShowAll()
{
    // Without a filter every row is already shown, and no step is pushed.
    if (table_.RowOrder().Filtering())
        undo_.push(new TRowOrderCommand(*this, table_.RowOrder().Every(), tr("Show all rows")));
}

// An order that leaves every row where it was is no step to undo.
std::optional<quorbel::TRowOrder> TTableDocument::Picked(std::vector<std::uint32_t> rows) const
{
    // Count is the rows the current order holds, so an order that drops any of them is a change.
    if (EveryRowInPlace(rows, table_.RowOrder().Count()))
        return std::nullopt;
    return table_.RowOrder().Picked(std::move(rows));
}

// The new order is made on the job's thread too: at millions of rows,
// putting the places among the runs takes a while of its own.
void TTableDocument::Reorder(TWorkKind kind, TOrderWork order, const QString& text,
                             std::function<void(std::uint64_t rowsGone)> done)
{
    // Carries the order from the job's thread to the callback that finishes; it stays empty when
    // no change is needed.
    auto next = std::make_shared<std::optional<quorbel::TRowOrder>>();
    Start(
        kind,
        [next, order = std::move(order)](TJobProgress& progress) {
            *next = order([&progress](std::uint64_t done, std::uint64_t total) {
                progress.Set(done, total);
                return !progress.Stopped();
            });
        },
        [this, next, text, done = std::move(done), rowsAtStart = table_.RowCount()] {
            // Files appended meanwhile are not in the order worked out, and
            // undoing it would drop them.
            if (Loading() || table_.RowCount() != rowsAtStart) {
                emit failed(tr("Files were loaded meanwhile, so the rows stay as they were; "
                               "try again once the load is done.")
                                .toStdString());
                return;
            }
            // Counted before the push, because push runs the command at once. For example, 1000
            // rows before and 940 after report 60 gone.
            const auto before = static_cast<std::uint64_t>(table_.RowCount());
            if (*next)
                undo_.push(new TRowOrderCommand(*this, std::move(**next), text));
            // When no order was pushed the rows are unchanged, and `done` gets 0.
            if (done)
                done(before - static_cast<std::uint64_t>(table_.RowCount()));
        });
}
