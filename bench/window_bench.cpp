// window_bench: times the real main window, offscreen, on large inputs.
//
// usage: window_bench OUTPUT FILE...
//
// Loads the files through the Load command; scrolls to the last row, edits
// one cell, drags a row and a column by their headings, undoes the column
// move, finds the edited cell from the first row on, opens the column
// sources window, empties every cell and undoes that, deletes every column
// and undoes that, saves to OUTPUT
// through the Save command and copies the whole table through the Copy
// command. Then it empties the table, loads again and stops the load with
// the cancel button halfway through. Load, save and copy are timed until
// the window's job is done, with the longest time the window handled no
// events meanwhile. Prints one line of name=value pairs: seconds of wall
// and processor time (user and system) for load, save and copy,
// milliseconds for the rest, the peak resident memory over the input, and
// what the copy added to the resident memory over the bytes it copied.
#include "desktop/UserDialogs.h"
#include "grid/MergedTableModel.h"
#include "windows/uQuorbelMainForm.h"

#include "ProcessUse.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace {

// Hands the window the names it asks for; any message box is a failure.
class TBenchDialogs : public TUserDialogs {
public:
    QStringList next;

    QStringList ChooseFiles(QFileDialog&) override { return std::exchange(next, {}); }
    QAbstractButton* Ask(QMessageBox& box) override
    {
        std::fprintf(stderr, "window_bench: %s\n", qPrintable(box.text()));
        std::exit(1);
    }
};

// Pages the whole machine's allocations had to take back from the page
// cache themselves, as they ran: the kernel's reclaim in the faulting thread.
double DirectlyReclaimedPages()
{
    std::FILE* vmstat = std::fopen("/proc/vmstat", "r");
    if (!vmstat)
        return 0;
    char name[64];
    unsigned long long value = 0;
    double pages = 0;
    while (std::fscanf(vmstat, "%63s %llu", name, &value) == 2) {
        if (std::strcmp(name, "pgsteal_direct") == 0)
            pages += static_cast<double>(value);
    }
    std::fclose(vmstat);
    return pages;
}

// Milliseconds a step takes, the window repainted afterwards.
template <typename Step>
double Time(QTableView& view, Step step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    view.viewport()->repaint();
    QApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Load, save and copy return at once and go on in the window's job: their
// time runs until the window says it is done.
void WaitWhileWorking(const TfrmQuorbelMainForm& window)
{
    while (window.Working())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "window_bench: %s\n", what);
    std::exit(1);
}

// The longest time between two ticks of a timer that asks to tick every
// millisecond: how long the window at most handled no events. Beside it, a
// bare thread that sleeps a millisecond at a time, doing nothing else,
// tells how long the machine itself left a waiting thread unrun.
class TEventGaps {
public:
    TEventGaps()
        : control_([this](std::stop_token stop) {
              QElapsedTimer clock;
              clock.start();
              for (qint64 last = 0; !stop.stop_requested();) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  const qint64 now = clock.nsecsElapsed();
                  controlLongest_.store(std::max(controlLongest_.load(), now - last));
                  last = now;
              }
          })
    {
        ticks_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        ticks_.start(1);
    }
    // The time since the last tick counts too: a long piece of work at the
    // very end, such as the one that ends the job, has no tick after it.
    double LongestMilliseconds() const
    {
        return static_cast<double>(std::max(longest_, clock_.nsecsElapsed() - last_)) / 1e6;
    }
    double ControlMilliseconds() const { return static_cast<double>(controlLongest_.load()) / 1e6; }

private:
    std::atomic<qint64> controlLongest_ = 0;
    std::jthread control_;
    QTimer ticks_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

void SendMouse(QWidget* port, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, port->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &event);
}

// Drags a heading from the middle of one section past the middle of another.
void DragSection(QHeaderView& header, int from, int to)
{
    const auto centre = [&header](int section, int shift) {
        const int along = header.sectionViewportPosition(section) + header.sectionSize(section) / 2 + shift;
        return header.orientation() == Qt::Horizontal ? QPoint(along, header.height() / 2)
                                                      : QPoint(header.width() / 2, along);
    };
    QWidget* port = header.viewport();
    SendMouse(port, QEvent::MouseButtonPress, centre(from, 0));
    SendMouse(port, QEvent::MouseMove, centre(to, header.sectionSize(to) / 4));
    SendMouse(port, QEvent::MouseButtonRelease, centre(to, header.sectionSize(to) / 4));
}

// Searches from the first cell for a text, through the find bar, until the
// search ends.
void FindFromTop(QMainWindow& window, QTableView& view, const QString& text)
{
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    window.findChild<QAction*>(QStringLiteral("acFind"))->trigger();
    window.findChild<QLineEdit*>(QStringLiteral("edFind"))->setText(text);
    window.findChild<QToolButton*>(QStringLiteral("btFindNext"))->click();
    while (window.statusBar()->currentMessage().startsWith(QStringLiteral("Searching")))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Opens the column sources window and closes it once it has been painted.
void OpenColumnSources(QMainWindow& window)
{
    window.findChild<QAction*>(QStringLiteral("acColumnSources"))->trigger();
    auto* sources = window.findChild<QDialog*>(QStringLiteral("frmColumnSources"));
    sources->repaint();
    sources->findChild<QTableView*>()->viewport()->repaint();
    sources->close();
}

long long InputBytes(int argc, char** argv)
{
    long long bytes = 0;
    for (int i = 2; i < argc; ++i) {
        struct stat status {};
        if (stat(argv[i], &status) == 0)
            bytes += status.st_size;
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fputs("usage: window_bench OUTPUT FILE...\n", stderr);
        return 2;
    }
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    auto* dialogs = new TBenchDialogs;
    TfrmQuorbelMainForm window{std::unique_ptr<TUserDialogs>(dialogs)};
    window.show();
    auto& view = *window.findChild<QTableView*>(QStringLiteral("sgMergedSummary"));
    QAbstractItemModel& model = *view.model();
    QAction& load = *window.findChild<QAction*>(QStringLiteral("acLoadVeri"));
    const auto chooseInputs = [&] {
        for (int i = 2; i < argc; ++i)
            dialogs->next << QString::fromLocal8Bit(argv[i]);
    };

    // Wall time, processor time of all threads, and the longest time the
    // window handled no events, of a command that may go on in the job.
    struct TMeasured {
        double ms = 0;
        double processorSeconds = 0;
        double systemSeconds = 0;
        double pageFaults = 0;
        double reclaimedPages = 0;
        double gapMs = 0;
        double controlGapMs = 0;
    };
    const auto measure = [&](auto command) {
        TMeasured measured;
        const TProcessorUse before = ProcessorUse();
        const double reclaimedBefore = DirectlyReclaimedPages();
        measured.ms = Time(view, [&] {
            const TEventGaps gaps;
            command();
            WaitWhileWorking(window);
            measured.gapMs = gaps.LongestMilliseconds();
            measured.controlGapMs = gaps.ControlMilliseconds();
        });
        const TProcessorUse after = ProcessorUse();
        measured.processorSeconds = after.seconds - before.seconds;
        measured.systemSeconds = after.systemSeconds - before.systemSeconds;
        measured.pageFaults = after.pageFaults - before.pageFaults;
        measured.reclaimedPages = DirectlyReclaimedPages() - reclaimedBefore;
        return measured;
    };
    const auto trigger = [&window](const char* action) {
        return [&window, action] { window.findChild<QAction*>(QLatin1String(action))->trigger(); };
    };

    chooseInputs();
    const TMeasured loaded = measure([&] { load.trigger(); });
    const std::int64_t tableRows = static_cast<TMergedTableModel&>(model).TableRows();
    QScrollBar& rows = *view.verticalScrollBar();
    const double scroll = Time(view, [&] { rows.setValue(rows.maximum()); });
    const QModelIndex lastCell = model.index(model.rowCount() - 1, model.columnCount() - 1);
    const double edit = Time(view, [&] { model.setData(lastCell, QStringLiteral("edited")); });
    rows.setValue(rows.maximum() / 2);
    const double rowMove = Time(view, [&] { DragSection(*view.verticalHeader(), 0, 2); });
    const double columnMove = Time(view, [&] { DragSection(*view.horizontalHeader(), 0, 3); });
    const double undo = Time(view, trigger("acUndo"));
    const double find = Time(view, [&] { FindFromTop(window, view, QStringLiteral("edited")); });
    const double sources = Time(view, [&] { OpenColumnSources(window); });
    // As a user selects all: the grid keeps its range apart from the
    // selection model, which QTableView::selectAll() alone would fill.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    const double emptyAll = Time(view, trigger("acDelete"));
    const double undoEmpty = Time(view, trigger("acUndo"));
    const double deleteColumns = Time(view, trigger("acDeleteColumns"));
    const double undoDeleteColumns = Time(view, trigger("acUndo"));

    const QString output = QString::fromLocal8Bit(argv[1]);
    QFile::remove(output);
    dialogs->next << output;
    const TMeasured saved = measure(trigger("acSaveVeri"));
    Require(QFile(output).size() > 0, "the Save command wrote nothing");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long peak = usage.ru_maxrss * 1024LL;

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    const long long residentBeforeCopy = StatusBytes("VmRSS");
    Require(residentBeforeCopy > 0 && ResetPeakResident(), "cannot watch the resident memory of the copy");
    const TMeasured copied = measure(trigger("acCopy"));
    const long long copyPeak = StatusBytes("VmHWM");
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    const long long copiedBytes = clipboard ? clipboard->data(QStringLiteral("text/plain;charset=utf-8")).size() : 0;
    Require(copiedBytes > 0, "the Copy command put nothing on the clipboard");
    // The stopped load below should not run beside a table's worth of text.
    QGuiApplication::clipboard()->clear();

    // Sorted by the second column, as `sort -k2,2` sorts the saved file;
    // the memory a sort adds is its keys' and the new order's.
    view.setCurrentIndex(model.index(0, 1));
    Require(ResetPeakResident(), "cannot watch the resident memory of the sort");
    const long long residentBeforeSort = StatusBytes("VmRSS");
    const TMeasured sorted = measure(trigger("acSortAscending"));
    const long long sortPeak = StatusBytes("VmHWM");
    // Beside the saved file, which GNU sort reads in the loaded order.
    const QString sortedOutput = output + QStringLiteral(".sorted");
    dialogs->next << sortedOutput;
    const TMeasured sortedSaved = measure(trigger("acSaveVeri"));
    Require(QFile(sortedOutput).size() == QFile(output).size(), "the sorted table saved another size");
    QFile::remove(sortedOutput);
    const double undoSort = Time(view, trigger("acUndo"));
    Require(ResetPeakResident(), "cannot watch the resident memory of removing duplicates");
    const long long residentBeforeDedup = StatusBytes("VmRSS");
    const TMeasured deduplicated = measure(trigger("acRemoveDuplicates"));
    const long long dedupPeak = StatusBytes("VmHWM");
    trigger("acUndo")();
    // The filter looks for what Find looked for, in the one column that
    // holds it.
    view.setCurrentIndex(model.index(0, model.columnCount() - 1));
    trigger("acFilter")();
    window.findChild<QLineEdit*>(QStringLiteral("edFilter"))->setText(QStringLiteral("edited"));
    const TMeasured filtered =
        measure([&] { window.findChild<QToolButton*>(QStringLiteral("btFilterApply"))->click(); });
    Require(model.rowCount() == 1, "the filter did not show the one edited row");
    const double showAll =
        Time(view, [&] { window.findChild<QToolButton*>(QStringLiteral("btFilterShowAll"))->click(); });
    const auto perRow = [tableRows](long long bytes) {
        return static_cast<double>(bytes) / static_cast<double>(tableRows);
    };

    window.DeleteDataTable();
    chooseInputs();
    // Halfway by the rows in the table, or, where they come in all at once
    // from one file, by the time: the first load may have read from disk
    // and taken more than twice as long as this one.
    QElapsedTimer sinceLoad;
    QElapsedTimer sinceCancel;
    QTimer halfway;
    QObject::connect(&halfway, &QTimer::timeout, [&] {
        const auto& loading = static_cast<const TMergedTableModel&>(model);
        if (sinceCancel.isValid() || (loading.TableRows() < tableRows / 2 && sinceLoad.elapsed() < loaded.ms / 2))
            return;
        sinceCancel.start();
        window.findChild<QToolButton*>(QStringLiteral("btCancelLoad"))->click();
    });
    halfway.start(1);
    sinceLoad.start();
    load.trigger();
    WaitWhileWorking(window);
    // A load that ended before it was halfway had nothing to stop.
    const double cancel = sinceCancel.isValid() ? static_cast<double>(sinceCancel.nsecsElapsed()) / 1e6 : NAN;

    const long long input = InputBytes(argc, argv);
    std::printf(
        "rows=%lld load_s=%.3f load_cpu_s=%.3f load_sys_s=%.3f load_faults=%.0f load_reclaimed=%.0f "
        "gap_ms=%.1f cancel_ms=%.1f scroll_ms=%.1f edit_ms=%.1f "
        "row_move_ms=%.1f column_move_ms=%.1f undo_ms=%.1f find_last_row_s=%.3f sources_ms=%.1f "
        "empty_all_ms=%.1f undo_empty_ms=%.1f delete_columns_ms=%.1f undo_delete_columns_ms=%.1f save_s=%.3f "
        "save_cpu_s=%.3f save_gap_ms=%.1f "
        "copy_s=%.3f copy_cpu_s=%.3f copy_gap_ms=%.1f copy_mb=%lld copy_memory_ratio=%.3f "
        "peak_mb=%lld input_mb=%lld peak_ratio=%.3f sort_s=%.3f sort_cpu_s=%.3f sort_gap_ms=%.1f "
        "sort_bytes_per_row=%.1f sorted_save_s=%.3f sorted_save_cpu_s=%.3f undo_sort_ms=%.1f "
        "dedup_s=%.3f dedup_cpu_s=%.3f dedup_gap_ms=%.1f dedup_bytes_per_row=%.1f filter_s=%.3f "
        "filter_cpu_s=%.3f filter_gap_ms=%.1f show_all_ms=%.1f sort_control_ms=%.1f dedup_control_ms=%.1f\n",
        static_cast<long long>(tableRows), loaded.ms / 1000, loaded.processorSeconds, loaded.systemSeconds,
        loaded.pageFaults, loaded.reclaimedPages, loaded.gapMs, cancel, scroll, edit, rowMove, columnMove, undo,
        find / 1000, sources, emptyAll, undoEmpty, deleteColumns, undoDeleteColumns, saved.ms / 1000,
        saved.processorSeconds, saved.gapMs, copied.ms / 1000, copied.processorSeconds, copied.gapMs,
        copiedBytes / 1000000, static_cast<double>(copyPeak - residentBeforeCopy) / static_cast<double>(copiedBytes),
        peak / 1000000, input / 1000000, static_cast<double>(peak) / static_cast<double>(input), sorted.ms / 1000,
        sorted.processorSeconds, sorted.gapMs, perRow(sortPeak - residentBeforeSort), sortedSaved.ms / 1000,
        sortedSaved.processorSeconds, undoSort, deduplicated.ms / 1000, deduplicated.processorSeconds,
        deduplicated.gapMs, perRow(dedupPeak - residentBeforeDedup), filtered.ms / 1000, filtered.processorSeconds,
        filtered.gapMs, showAll, sorted.controlGapMs, deduplicated.controlGapMs);
    return 0;
}
