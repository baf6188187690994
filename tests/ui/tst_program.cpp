/*
 * Follows the main window through its life: the About window that appears during the window's
 * constructor while the window is still hidden, the empty one-cell table it starts with, files
 * handed to LoadFilesLater as a command line would give them, the About command's modal window,
 * and ending without a prompt. The About callbacks record what they see into locals that are
 * checked after the code that shows the About window has returned.
 */
#include "WindowFixture.h"
#include "desktop/FileArguments.h"
#include "desktop/ProgramNotice.h"
#include "files/Errors.h"

#include <QDir>
#include <QHeaderView>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>

// The program's life in its window: how it starts, also with files named
// on its command line, its about window, and how it ends.
class ProgramTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void startsWithAboutWindowThenEmptyTable();
    void loadsFilesNamedOnCommandLine();
    void showsAboutWindowAndDestroysIt();
    void terminatesAtOnce();
};

void ProgramTest::startsWithAboutWindowThenEmptyTable()
{
    // Starts true, so a callback that never runs, or that finds no main window behind the About
    // window, fails the check below.
    bool mainWindowShown = true;
    QString titleMeanwhile;
    CloseAboutWhenShown([&](TfrmQuorbelAbout& about) {
        auto* window = qobject_cast<QMainWindow*>(about.parentWidget());
        mainWindowShown = !window || window->isVisible();
        titleMeanwhile = window ? window->windowTitle() : QString();
    });
    // Built here rather than by Start(), because the callback must already have run by the time
    // this constructor returns.
    TfrmQuorbelMainForm window;
    QVERIFY(!mainWindowShown);
    // The mark of unsaved edits shows in front, and only while there are some.
    QCOMPARE(titleMeanwhile, QStringLiteral("[*]Spreadsheet Quorbel  v0.9.0.3  ") + kAuthorNotice);
    // The About window must be gone by now, not merely hidden.
    QVERIFY(window.findChildren<TfrmQuorbelAbout*>().isEmpty());

    const auto* grid = window.findChild<QTableView*>(QStringLiteral("sgMergedSummary"));
    // An empty table is one empty, editable cell with both headers hidden.
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->columnCount(), 1);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QString());
    QVERIFY(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(grid->horizontalHeader()->isHidden());
    QVERIFY(grid->verticalHeader()->isHidden());
    QCOMPARE(window.minimumSize(), QSize(180, 180));
    QCOMPARE(grid->horizontalHeader()->defaultSectionSize(), 90);
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 24);
}

// As the program starts: "quorbel missing.txt first.txt /.../second.txt" from
// the data folder.
void ProgramTest::loadsFilesNamedOnCommandLine()
{
    // second.txt is written first but named last, and its absolute path is passed unchanged.
    const QString second = WriteFile("second.txt", "V\r\nsecond\r\n");
    WriteFile("first.txt", "V\r\nfirst\r\n");
    const QString started = QDir::currentPath();
    // The guard restores the working directory even if a check below fails and returns early.
    const auto goBack = qScopeGuard([&started] { QDir::setCurrent(started); });
    QVERIFY(QDir::setCurrent(folder_->path()));
    Start();
    // The load runs later from the event loop, hence QTRY_COMPARE below; only missing.txt fails,
    // so there is exactly one message box.
    window_->LoadFilesLater({AbsoluteFileName("missing.txt"), AbsoluteFileName("first.txt"), second.toStdString()});
    QTRY_COMPARE(dialogs_->boxes.size(), std::size_t(1));
    // The message carries the missing file's full path in the data folder and the system's text
    // for ENOENT.
    QCOMPARE(dialogs_->boxes.front().text,
             QStringLiteral("Datei %1 kann nicht ge\u00F6ffnet werden. %2.")
                 .arg(folder_->filePath("missing.txt"), QString::fromStdString(quorbel::SystemErrorText(ENOENT))));
    // Rows arrive in reverse of the order named, and the missing file adds none.
    QCOMPARE(FirstColumn(), (QStringList{"second", "first"}));
}

void ProgramTest::showsAboutWindowAndDestroysIt()
{
    Start();
    QPointer<TfrmQuorbelAbout> shown;
    bool modal = false;
    CloseAboutWhenShown([&](TfrmQuorbelAbout& about) {
        shown = &about;
        // The About window must be modal and have the main window as its parent.
        modal = about.isModal() && about.parentWidget() == window_.get();
    });
    Trigger("acAboutScreen");
    QVERIFY(modal);
    // QPointer turns null once the About window is deleted, so this checks that it was destroyed,
    // not just closed.
    QVERIFY(shown.isNull());
}

void ProgramTest::terminatesAtOnce()
{
    Start();
    // Even with a loaded table, terminating hides the window at once and shows no message box.
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    Trigger("acTerminateProgram");
    QVERIFY(!window_->isVisible());
    QVERIFY(dialogs_->boxes.empty());
}

QTEST_MAIN(ProgramTest)
#include "tst_program.moc"
