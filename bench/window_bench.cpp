// window_bench: times the real main window, offscreen, on large inputs.
//
// usage: window_bench OUTPUT FILE...
//
// Loads the files through the Load command, watching how long the window
// went without handling events; scrolls to the last row, edits one cell,
// drags a row and a column by their headings, undoes the column move, finds
// the edited cell from the first row on, opens the column sources window,
// empties every cell and undoes that, and saves to OUTPUT through the Save
// command. Then it empties the table, loads again and stops the load
// with the cancel button halfway through. Prints one line of name=value
// pairs: seconds of wall and processor time (user and system) for the load,
// milliseconds for the rest, and the peak resident memory over the input.
#include "MergedTableModel.h"
#include "UserDialogs.h"
#include "uQuorbelMainForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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

// The longest time between two ticks of a timer that asks to tick every
// millisecond: how long the window at most handled no events.
class TEventGaps {
public:
    TEventGaps()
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
    double LongestMilliseconds() const { return static_cast<double>(longest_) / 1e6; }

private:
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

    chooseInputs();
    const double processorBefore = ProcessorSeconds();
    double gap = 0;
    const double loaded = Time(view, [&] {
        const TEventGaps gaps;
        load.trigger();
        gap = gaps.LongestMilliseconds();
    });
    const double processor = ProcessorSeconds() - processorBefore;
    const std::int64_t tableRows = static_cast<TMergedTableModel&>(model).TableRows();
    QScrollBar& rows = *view.verticalScrollBar();
    const double scroll = Time(view, [&] { rows.setValue(rows.maximum()); });
    const QModelIndex lastCell = model.index(model.rowCount() - 1, model.columnCount() - 1);
    const double edit = Time(view, [&] { model.setData(lastCell, QStringLiteral("edited")); });
    rows.setValue(rows.maximum() / 2);
    const double rowMove = Time(view, [&] { DragSection(*view.verticalHeader(), 0, 2); });
    const double columnMove = Time(view, [&] { DragSection(*view.horizontalHeader(), 0, 3); });
    const double undo = Time(view, [&] { window.findChild<QAction*>(QStringLiteral("acUndo"))->trigger(); });
    const double find = Time(view, [&] { FindFromTop(window, view, QStringLiteral("edited")); });
    const double sources = Time(view, [&] { OpenColumnSources(window); });
    view.selectAll();
    const double emptyAll = Time(view, [&] { window.findChild<QAction*>(QStringLiteral("acDelete"))->trigger(); });
    const double undoEmpty = Time(view, [&] { window.findChild<QAction*>(QStringLiteral("acUndo"))->trigger(); });
    QFile::remove(QString::fromLocal8Bit(argv[1]));
    dialogs->next << QString::fromLocal8Bit(argv[1]);
    const double save = Time(view, [&] { window.findChild<QAction*>(QStringLiteral("acSaveVeri"))->trigger(); });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long peak = usage.ru_maxrss * 1024LL;

    window.DeleteDataTable();
    chooseInputs();
    QElapsedTimer sinceCancel;
    QTimer::singleShot(static_cast<int>(loaded / 2), [&] {
        sinceCancel.start();
        window.findChild<QToolButton*>(QStringLiteral("btCancelLoad"))->click();
    });
    load.trigger();
    const double cancel = sinceCancel.isValid() ? static_cast<double>(sinceCancel.nsecsElapsed()) / 1e6 : -1;

    std::printf("rows=%lld load_s=%.3f load_cpu_s=%.3f gap_ms=%.1f cancel_ms=%.1f scroll_ms=%.1f edit_ms=%.1f "
                "row_move_ms=%.1f column_move_ms=%.1f undo_ms=%.1f find_last_row_s=%.3f sources_ms=%.1f "
                "empty_all_ms=%.1f undo_empty_ms=%.1f save_s=%.3f "
                "peak_mb=%lld "
                "input_mb=%lld peak_ratio=%.3f\n",
                static_cast<long long>(tableRows), loaded / 1000, processor, gap, cancel, scroll, edit, rowMove,
                columnMove, undo, find / 1000, sources, emptyAll, undoEmpty, save / 1000, peak / 1000000, InputBytes(argc, argv) / 1000000,
                static_cast<double>(peak) / static_cast<double>(InputBytes(argc, argv)));
    return 0;
}
