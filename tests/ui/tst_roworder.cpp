/*
 * Drives row operations through the window's keys and actions: sorting, removing duplicates,
 * deleting rows and the filter bar, then checks the table with Snapshot() and the status bar.
 * Menu() opens a menu with Alt and a key, picks the entry, and waits for the job it starts, so
 * each check sees the finished table. Tables of a million rows are used where a test must act
 * while a job is still running: stopping it with Esc, asking for a sort during a slow load, or
 * loading during a sort. Undo and redo must move across each change as one step.
 */
#include "SlowReads.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

// Sorting, removing duplicate rows and deleting rows, through the menus'
// keys, each one step to undo and redo.
class RowOrderTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void changesTheRowsAsOneStep_data();
    void changesTheRowsAsOneStep();
    void stopsOnEscLeavingTheTable_data();
    void stopsOnEscLeavingTheTable();
    void refusesWhileFilesLoad();
    void keepsFilesLoadedWhileRowsAreSorted();
    void filtersByEachKind_data();
    void filtersByEachKind();
    void editsDeletesAndSavesUnderAFilter();

private:
    void Menu(Qt::Key menu, Qt::Key entry);
};

// Alt plus the title key, a wait for the popup, the entry key sent to that popup, and then a wait
// for any job it started.
void RowOrderTest::Menu(Qt::Key menu, Qt::Key entry)
{
    QTest::keyClick(window_.get(), menu, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), entry);
    WaitForJobs();
}

void RowOrderTest::changesTheRowsAsOneStep_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("message");
    // Each expected snapshot is the header, then each row as its loaded number, a colon and its
    // cells. The ascending sort on column B gives 10, a, then b, B and b in loaded order, with row
    // 5's empty cell last.
    QTest::newRow("Sort ascending") << int(Qt::Key_D) << int(Qt::Key_A) << "A,B|2:2,10|4:3,a|1:1,b|3:1,B|6:1,b|5:4,"
                                    << "";
    QTest::newRow("Sort descending") << int(Qt::Key_D) << int(Qt::Key_D) << "A,B|1:1,b|3:1,B|6:1,b|4:3,a|2:2,10|5:4,"
                                     << "";
    // Row 6, edited to equal row 1, is the one duplicate removed, and the status bar reports it.
    QTest::newRow("Remove duplicate rows") << int(Qt::Key_D) << int(Qt::Key_U) << "A,B|1:1,b|2:2,10|3:1,B|4:3,a|5:4,"
                                           << "1 duplicate row(s) removed.";
    // Delete rows drops loaded rows 2 and 3, the rows of the selection.
    QTest::newRow("Delete rows") << int(Qt::Key_E) << int(Qt::Key_W) << "A,B|1:1,b|4:3,a|5:4,|6:1,b"
                                 << "";
}

// The current cell stands in column B, and the selection reaches rows 2
// and 3; the edit that made row 6 equal row 1 goes with its row.
void RowOrderTest::changesTheRowsAsOneStep()
{
    QFETCH(int, menu);
    QFETCH(int, entry);
    QFETCH(QString, changed);
    QFETCH(QString, message);
    Start();
    // Row 5 has no B cell, and row 6 starts as 1 and q.
    Load({WriteFile("table.txt", "A\tB\r\n1\tb\r\n2\t10\r\n1\tB\r\n3\ta\r\n4\r\n1\tq\r\n")});
    Grid()->setFocus();
    // Ctrl+End reaches row 6, column B, whose q is replaced by b.
    QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
    Type("b<Enter>");
    QTest::keyClick(Grid(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_Right);
    QTest::keyClick(Grid(), Qt::Key_Down);
    QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
    const QString before = Snapshot();
    Menu(Qt::Key(menu), Qt::Key(entry));
    QCOMPARE(Snapshot(), changed);
    if (!message.isEmpty())
        QCOMPARE(window_->statusBar()->currentMessage(), message);
    Grid()->setFocus();
    // Focus goes back to the grid so the keys reach it; Ctrl+Z must restore the whole table at
    // once, and Ctrl+Y must bring the change back at once.
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), before);
    QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Snapshot(), changed);
}

void RowOrderTest::stopsOnEscLeavingTheTable_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("sort") << "acSortAscending"
                          << "Sorting stopped; the table is unchanged.";
    QTest::newRow("duplicates") << "acRemoveDuplicates"
                                << "Removing duplicate rows stopped; the table is unchanged.";
}

// A million rows outlast the keys' way from the test to the job.
void RowOrderTest::stopsOnEscLeavingTheTable()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    Start();
    QByteArray text = "V\r\n";
    // 1 << 20 rows alternating b and a, so both the sort and the duplicate removal have work that
    // lasts.
    for (int row = 0; row < (1 << 20); ++row)
        text += row % 2 == 0 ? "b\r\n" : "a\r\n";
    Load({WriteFile("table.txt", text)});
    window_->findChild<QAction*>(action)->trigger();
    // The job must still be running when Esc arrives, otherwise the stop is not tested.
    QVERIFY(window_->Working());
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    WaitForJobs();
    QCOMPARE(window_->statusBar()->currentMessage(), message);
    // The first rows keep their loaded order b, a, and nothing is left to undo.
    QCOMPARE(FirstColumn().mid(0, 2), (QStringList{"b", "a"}));
    QVERIFY(!window_->findChild<QAction*>(QStringLiteral("acUndo"))->isEnabled());
}

// Undone, an order made now would drop the rows still to come.
void RowOrderTest::refusesWhileFilesLoad()
{
    const TSlowReads slow;
    Start();
    const QString quick = WriteFile("quick.txt", "V\r\nquick\r\n");
    // slow.txt has a megabyte of filler after its row.
    WriteFile("slow.txt", "V\r\nslow\r\n" + QByteArray(1 << 20, '.'));
    // The dialog answer names slow.txt and then quick.txt; quick.txt's row shows while slow.txt is
    // still loading.
    dialogs_->files.push_back({folder_->filePath("slow.txt"), quick});
    window_->findChild<QAction*>(QStringLiteral("acLoadVeri"))->trigger();
    QTRY_COMPARE(FirstColumn(), QStringList{"quick"});
    window_->findChild<QAction*>(QStringLiteral("acSortDescending"))->trigger();
    // The sort is refused, not deferred: after the load the rows stay quick, slow, which a
    // descending sort would have swapped.
    QCOMPARE(window_->statusBar()->currentMessage(),
             QStringLiteral("Rows cannot be sorted or removed while files load; Esc stops the load."));
    WaitForJobs();
    QCOMPARE(FirstColumn().mid(0, 2), (QStringList{"quick", "slow"}));
}

// A load begun while the rows are sorted appends its file once the sort is
// done; the order worked out without that file is let go, with a word.
void RowOrderTest::keepsFilesLoadedWhileRowsAreSorted()
{
    Start();
    QByteArray text = "V\r\n";
    for (int row = 0; row < (1 << 20); ++row)
        text += row % 2 == 0 ? "b\r\n" : "a\r\n";
    Load({WriteFile("table.txt", text)});
    window_->findChild<QAction*>(QStringLiteral("acSortAscending"))->trigger();
    QVERIFY(window_->Working());
    // The second load is started while the sort is still running.
    dialogs_->files.push_back({WriteFile("later.txt", "V\r\nlater\r\n")});
    window_->findChild<QAction*>(QStringLiteral("acLoadVeri"))->trigger();
    WaitForJobs();
    QTRY_COMPARE(dialogs_->boxes.size(), std::size_t(1));
    // One box reports the meanwhile load; the sort's order is dropped, so the rows keep b, a.
    QVERIFY(dialogs_->boxes.front().text.startsWith(QStringLiteral("Files were loaded meanwhile")));
    QCOMPARE(FirstColumn().mid(0, 2), (QStringList{"b", "a"}));
    const QString result = folder_->filePath("result.txt");
    dialogs_->files.push_back({result});
    Trigger("acSaveVeri");
    WaitForJobs();
    // The saved file ends with the last sorted-job row and then the row the later load appended.
    QVERIFY(ReadFile(result).endsWith("a\r\nlater\r\n"));
}

void RowOrderTest::filtersByEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("shown");
    // Kinds by combo index: 0 holds, 1 is empty, 2 is not empty, 3 row from file. Without match
    // case, x also matches X.
    QTest::newRow("holds") << 0 << "x" << false << "A,B|1:3,X|2:1,x";
    QTest::newRow("holds, match case") << 0 << "x" << true << "A,B|2:1,x";
    QTest::newRow("is empty") << 1 << "" << false << "A,B|3:2,";
    QTest::newRow("is not empty") << 2 << "" << false << "A,B|1:3,X|2:1,x";
    QTest::newRow("row from file") << 3 << "" << false << "A,B|1:3,X";
}

// Through the bar, on column B, the current cell's. The load reads the
// last file named first: second.txt, the first file offered.
void RowOrderTest::filtersByEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(bool, matchCase);
    QFETCH(QString, shown);
    Start();
    Load({WriteFile("first.txt", "A\tB\r\n1\tx\r\n2\t\r\n"), WriteFile("second.txt", "A\tB\r\n3\tX\r\n")});
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Right);
    Menu(Qt::Key_D, Qt::Key_F);
    window_->findChild<QComboBox*>(QStringLiteral("cbFilterKind"))->setCurrentIndex(kind);
    // The file list's current entry is second.txt, the first file offered.
    QVERIFY(window_->findChild<QComboBox*>(QStringLiteral("cbFilterFile"))->currentText().endsWith("second.txt"));
    window_->findChild<QCheckBox*>(QStringLiteral("cbFilterMatchCase"))->setChecked(matchCase);
    // Typed into the widget that has focus once the bar is open; it is empty for kinds that take
    // no text.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    window_->findChild<QToolButton*>(QStringLiteral("btFilterApply"))->click();
    WaitForJobs();
    QCOMPARE(Snapshot(), shown);
}

// Edits and deleted rows reach the rows shown; the save writes every row
// and says so; showing all and undoing step by step come back the same way.
void RowOrderTest::editsDeletesAndSavesUnderAFilter()
{
    Start();
    const QString loaded = "A,B|1:1,x|2:2,y|3:3,x|4:4,";
    Load({WriteFile("table.txt", "A\tB\r\n1\tx\r\n2\ty\r\n3\tx\r\n4\t\r\n")});
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Right);
    Menu(Qt::Key_D, Qt::Key_F);
    // Typing x and Enter in the bar filters column B and leaves rows 1 and 3.
    Type("x<Enter>");
    WaitForJobs();
    QCOMPARE(Snapshot(), QStringLiteral("A,B|1:1,x|3:3,x"));
    // A move among the rows shown would not reach the order Save writes.
    QVERIFY(!Grid()->model()->moveRow({}, 0, {}, 2));
    auto* rowsShown = window_->findChild<QLabel*>(QStringLiteral("lbRowsShown"));
    QCOMPARE(rowsShown->text(), QStringLiteral("2 of 4 rows shown"));
    Grid()->setFocus();
    Grid()->setCurrentIndex(Grid()->model()->index(0, 0));
    // Row 1's A cell becomes 9 through the filtered view.
    Type("9<Enter>");
    Grid()->setFocus();
    // The current cell moves to the second row shown, row 3, which Alt+E, W then deletes, leaving
    // 1 of 3.
    Grid()->setCurrentIndex(Grid()->model()->index(1, 1));
    Menu(Qt::Key_E, Qt::Key_W);
    QCOMPARE(Snapshot(), QStringLiteral("A,B|1:9,x"));
    QCOMPARE(rowsShown->text(), QStringLiteral("1 of 3 rows shown"));
    const QString result = folder_->filePath("result.txt");
    dialogs_->files.push_back({result});
    Trigger("acSaveVeri");
    WaitForJobs();
    // The save writes every remaining row in table order, including rows 2 and 4 that the filter
    // hides.
    QCOMPARE(ReadFile(result), QByteArray("A\tB\r\n9\tx\r\n2\ty\r\n4\t\r\n"));
    QVERIFY(window_->statusBar()->currentMessage().endsWith(
        QStringLiteral("Every row went into it, those the filter hides too.")));
    window_->findChild<QToolButton*>(QStringLiteral("btFilterShowAll"))->click();
    // Show all brings back rows 2 and 4 and hides the row count label.
    QCOMPARE(Snapshot(), QStringLiteral("A,B|1:9,x|2:2,y|4:4,"));
    QVERIFY(rowsShown->isHidden());
    // Each undo takes one step back: first the show all, then the row deletion, then the edit; the
    // last undo below removes the filter itself.
    for (const char* undone : {"A,B|1:9,x", "A,B|1:9,x|3:3,x", "A,B|1:1,x|3:3,x"}) {
        Trigger("acUndo");
        QCOMPARE(Snapshot(), QString::fromUtf8(undone));
    }
    Trigger("acUndo");
    QCOMPARE(Snapshot(), loaded);
}

QTEST_MAIN(RowOrderTest)
#include "tst_roworder.moc"
