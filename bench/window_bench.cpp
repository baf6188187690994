// window_bench: times the real main window, offscreen, on large inputs.
//
// usage: window_bench OUTPUT FILE...
//
// Loads the files through the Load command, scrolls to the last row, edits
// one cell, moves one column and saves to OUTPUT through the Save command,
// and prints the time of each step and the peak resident memory.
#include "UserDialogs.h"
#include "uQuorbelMainForm.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>

#include <sys/resource.h>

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

    for (int i = 2; i < argc; ++i)
        dialogs->next << QString::fromLocal8Bit(argv[i]);
    const double load = Time(view, [&] { window.findChild<QAction*>(QStringLiteral("acLoadVeri"))->trigger(); });
    const double scroll = Time(view, [&] { view.scrollToBottom(); });
    const int lastRow = model.rowCount() - 1;
    const double edit = Time(view, [&] { model.setData(model.index(lastRow, 1), QStringLiteral("edited")); });
    const double move = Time(view, [&] { view.horizontalHeader()->moveSection(0, 3); });
    QFile::remove(QString::fromLocal8Bit(argv[1]));
    dialogs->next << QString::fromLocal8Bit(argv[1]);
    const double save = Time(view, [&] { window.findChild<QAction*>(QStringLiteral("acSaveVeri"))->trigger(); });

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rows %d, columns %d\n", model.rowCount(), model.columnCount());
    std::printf("load %.2f s, scroll to last row %.1f ms, edit %.1f ms, move column %.1f ms, save %.2f s, "
                "peak %ld MB\n",
                load / 1000, scroll, edit, move, save / 1000, usage.ru_maxrss / 1000);
    return 0;
}
