#pragma once

#include "document/Job.h"
#include "document/LoadProgress.h"
#include "document/RowFilter.h"
#include "document/TableChanges.h"
#include "document/TableCommands.h"
#include "table/FileBlock.h"
#include "table/MergedTable.h"
#include "table/RowSort.h"
#include "text/TextFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QUndoStack>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The merged table and all that belongs to it: its history of changes, the
// file it was last loaded from or saved to, whether it holds edits no save
// has written, and the long jobs that read and write it off the window's
// thread. Every change comes here, is done by one undoable command (see
// TableCommands.h), and is announced by the signals below, which the model
// follows. Loading and clearing are not undone: they begin the table's
// history afresh.
//
// While a save or a large copy reads the table on the job's thread, nothing
// may change it: edits are refused, and files a load has read wait to be
// appended until the job is done.
//
// Places are the table's (c, r), its fixed title row and label column
// included.
class TTableDocument : public QObject, public TTableChanges {
    Q_OBJECT

public:
    using TRectangle = TCellRectangle;

    explicit TTableDocument(QObject* parent = nullptr);
    // Stops what the jobs do for the table, which goes with the document.
    ~TTableDocument() override;

    const quorbel::TMergedTable& Table() const override { return table_; }
    QUndoStack& UndoStack() { return undo_; }
    // The file the table was last loaded from or saved to; empty before.
    const std::string& FileName() const { return fileName_; }
    // Edits that no save has written since the last load or clear.
    bool Modified() const { return !undo_.isClean(); }

    // Why the table cannot change now, or nothing when it can.
    std::optional<QString> ChangeRefused() const;

    void Append(quorbel::T2dVariantArrayString block);
    void Clear();

    // The cell editor opened: what is typed from now on is a step of its own.
    void BeginCellEdit() { ++cellEdits_; }
    void EditCell(Index c, Index r, std::string text);
    // Fills cells from (c, r) rightwards and downwards, as far as the table
    // reaches; returns how many cells did not fit.
    std::int64_t Paste(Index c, Index r, std::vector<std::vector<std::string>> rows);
    void Delete(TRectangle area);
    void MoveRow(Index from, Index to);
    void MoveColumn(Index from, Index to);
    // Data rows top to bottom go; the title row stays.
    void DeleteRows(Index top, Index bottom);
    // Why the rows cannot be put in another order now, or nothing: not
    // while a job reads the table, nor while files are appended to it, nor,
    // for what would leave the rows a filter hides behind, while one is on.
    std::optional<QString> OrderRefused(bool whileFiltering) const;

    // The data columns first to last, as far as the table reaches.
    void DeleteColumns(Index first, Index last);
    // Joins the later of the data columns into the first, as one step (see
    // TMergedTable::JoinColumns); refused, with the reason, where any two
    // of them could not be joined.
    void JoinColumns(std::vector<Index> columns);
    // A last column titled `title` that names each row's file. Refused,
    // with the reason, where a title of the table matches `title` by the
    // title rule, since the two columns could not be told apart in the
    // saved file, or where it cannot stand in a cell.
    void AddSourceColumn(std::string title);

    // What the commands do, each announced to the views.
    void WriteCell(Index c, Index r, const std::optional<std::string>& written) override;
    void SetCells(TRectangle area, const std::vector<std::vector<std::string>>& rows) override;
    void ForgetCells(TRectangle area, const std::vector<TWrittenCell>& kept) override;
    void EmptyCells(TRectangle area) override;
    void UndoEmptyCells(TRectangle area) override;
    void MoveRowNow(Index from, Index to) override;
    void MoveColumnNow(Index from, Index to) override;
    void SwapRowOrder(quorbel::TRowOrder& order) override;
    std::vector<std::uint32_t> TakeColumnsNow(Index first, Index last) override;
    void PutColumnsBackNow(Index first, const std::vector<std::uint32_t>& taken) override;
    quorbel::TMergedTable::TJoin JoinColumnsNow(Index left, Index right) override;
    void UndoJoinNow(Index left, const quorbel::TMergedTable::TJoin& join) override;
    void AddSourceColumnNow(const std::string& title) override;
    void RemoveSourceColumnNow() override;

    // Reads the files, last name first, on the job's thread, and appends each
    // as it has been read; a load started while one runs follows it. The
    // load that needs more memory than is free is refused with the error
    // before it begins.
    void Load(std::vector<std::string> fileNames);
    void StopLoads();
    bool Loading() const { return !loads_.empty(); }
    // How far the running load has come: files appended of those named, and
    // the status bar's text.
    std::size_t FilesAppended() const;
    std::size_t FilesNamed() const;
    QString LoadText() const;

    // Writes the table into the file on the job's thread. The file is
    // settled as the shell's `>` would settle it, there too, so that a FIFO
    // no one reads holds up nothing.
    void Save(std::string fileName);
    // The cells of the rectangle as tab-separated UTF-8 text, made on the
    // job's thread in about as many bytes as expected; `copied` brings it.
    void Copy(TRectangle area, std::uint64_t expectedBytes);
    // Sort the data rows by the cells of column c, on the job's thread (see
    // SortedRows), in the order of the C library's collation.
    void Sort(Index c, bool descending);
    // Drops the rows equal to an earlier one, on the job's thread;
    // `duplicatesRemoved` tells how many went.
    void RemoveDuplicates();
    // Shows only the rows the filter lets through, on the job's thread;
    // ShowAll shows every row again. Both are steps to undo.
    void Filter(TRowFilter filter);
    void ShowAll();
    bool Working() const { return job_.Running(); }
    bool Saving() const { return Working() && work_ == TWorkKind::Saving; }
    // What the job does, for the status bar: "Saving", "Copying".
    QString WorkName() const;
    // What a stopped job leaves behind, for the status bar.
    QString StoppedText() const;
    const TJob& Work() const { return job_; }
    void StopWork() { job_.Stop(); }

    // Whether a load keeps appending; while one waits for the job, its
    // clock stands, so that its estimate of the time left does too.
    void HoldAppends(bool hold);

signals:
    // The table's shape changed: rows or columns came or went.
    void reshaped();
    void cellsChanged(Index left, Index top, Index right, Index bottom);
    void rowMoved(Index from, Index to);
    // The data rows took another order, or some went or came back.
    void rowsReordered();
    void columnMoving(Index from, Index to);
    void columnMoved();
    void columnsRemoving(Index first, Index last);
    void columnsRemoved();
    void columnsInserting(Index first, Index last);
    void columnsInserted();
    void modifiedChanged(bool modified);
    // A job began or ended, or the table may change again.
    void workChanged();
    void loadsChanged();
    // A command that ran on the job's thread failed, or a save was stopped.
    void failed(const std::string& message);
    void saved();
    // The user stopped a job that leaves nothing behind to report.
    void stopped();
    void copied(const QByteArray& text);
    void duplicatesRemoved(std::uint64_t count);

private:
    struct TLoad;
    enum class TWorkKind { Saving, Copying, Sorting, RemovingDuplicates, Filtering };

    void ReadNext();
    void FileRead(std::shared_ptr<const quorbel::TTextFile> file, std::exception_ptr failure);
    void AppendHeld();
    void EndLoad();
    void Start(TWorkKind kind, TJob::TWork work, std::function<void()> done);
    using TOrderWork = std::function<std::optional<quorbel::TRowOrder>(const quorbel::TWorkProgress& progress)>;
    void Reorder(TWorkKind kind, TOrderWork order, const QString& text,
                 std::function<void(std::uint64_t rowsGone)> done = {});
    std::optional<quorbel::TRowOrder> Picked(std::vector<std::uint32_t> rows) const;
    void InEncodingShown(Index c, Index r, std::vector<std::vector<std::string>>& rows) const;
    std::optional<QString> RefusedWhileBusy(const QString& whileLoading) const;
    void RefuseColumnChange(const QString& whileLoading) const;

    quorbel::TMergedTable table_;
    QUndoStack undo_;
    std::string fileName_;
    std::uint64_t cellEdits_ = 0;
    std::deque<std::unique_ptr<TLoad>> loads_;
    int holds_ = 0;
    TWorkKind work_ = TWorkKind::Saving;
    // Declared last, so that their threads end before what they work on.
    TJob reader_;
    TJob job_;
};
