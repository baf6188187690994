/*
 * Drives the edit commands through keys, menus and header drags on a three-column table, and
 * compares the grid with Snapshot strings. A Snapshot string lists the titles, then each row as a
 * label, a colon and its cells; the row move case shows that the label travels with its row. Undo
 * and redo are checked for each kind of change, also from inside an open cell editor. Paste is
 * checked for cells that do not fit and the status message that counts them, and copy is checked
 * against the clipboard text.
 */
#include "HeaderMouse.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

// The edit menu's commands on the grid: copy, paste, undo and redo.
class EditTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void copiesSelectedRangeAsTabSeparatedText();
    void undoesAndRedoesEveryKindOfChange_data();
    void undoesAndRedoesEveryKindOfChange();
    void undoKeysInAnOpenEditorUndoTheTable_data();
    void undoKeysInAnOpenEditorUndoTheTable();
    void givesTheKeysBackToTheGridAfterAMenuClosedTheEditor();
    void pastesOnlyWhatFitsAndSaysHowMuchWasLeftOut_data();
    void pastesOnlyWhatFitsAndSaysHowMuchWasLeftOut();

private:
    void ChooseFromMenu(Qt::Key menu, Qt::Key entry);
};

// By the keys, as the user would: Alt and the menu's key, then the entry's.
void EditTest::ChooseFromMenu(Qt::Key menu, Qt::Key entry)
{
    QTest::keyClick(window_.get(), menu, Qt::AltModifier);
    // Waits for the menu to drop down before its entry key is sent, then for it to close before
    // the test goes on.
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), entry);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void EditTest::copiesSelectedRangeAsTabSeparatedText()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    Grid()->setFocus();
    Grid()->setCurrentIndex(Grid()->model()->index(0, 1));
    // Starting from B1, the two Shift moves select B1 to C2, which hold 2, 3, 5 and 6.
    QTest::keyClick(Grid(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    // Cells are tab-separated, and each row, the last one included, ends with a single LF rather
    // than the file's CRLF.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2\t3\n5\t6\n"));
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2\t3\n4\t5\t6\n"));
    // Ctrl+A selects everything but leaves the current cell where the Shift moves put it, at row
    // 1, column 2.
    QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(1, 2));
}

// Each change is one step: undone with Ctrl+Z, redone with Ctrl+Y and
// Ctrl+Shift+Z, and the table back exactly as it was each time.
void EditTest::undoesAndRedoesEveryKindOfChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("undone");
    const QString loaded = "A,B,C|1:1,2,3|2:4,5,6";
    QTest::newRow("typing into a cell") << "<Right>xy<Enter>"
                                        << "A,B,C|1:1,xy,3|2:4,5,6" << loaded;
    // Two edits are two steps: one undo takes back only the second edit.
    QTest::newRow("typing into a second cell") << "<Right>xy<Enter><Right>zz<Enter>"
                                               << "A,B,C|1:1,xy,zz|2:4,5,6"
                                               << "A,B,C|1:1,xy,3|2:4,5,6";
    QTest::newRow("typing into one cell twice") << "<Right>xy<Enter><Left><Right>zz<Enter>"
                                                << "A,B,C|1:1,zz,3|2:4,5,6"
                                                << "A,B,C|1:1,xy,3|2:4,5,6";
    QTest::newRow("paste") << "<Right><Paste>"
                           << "A,B,C|1:1,p,q|2:4,r,s" << loaded;
    QTest::newRow("paste over an edit") << "<Right>xy<Enter><Paste>"
                                        << "A,B,C|1:1,p,q|2:4,r,s"
                                        << "A,B,C|1:1,xy,3|2:4,5,6";
    // Deleting a selected range empties its cells, not its columns, and counts as a single step.
    QTest::newRow("delete") << "<Right><Shift+Right><Shift+Down><Delete>"
                            << "A,B,C|1:1,,|2:4,," << loaded;
    QTest::newRow("row move") << "<DragRow>"
                              << "A,B,C|2:4,5,6|1:1,2,3" << loaded;
    QTest::newRow("column move") << "<DragColumn>"
                                 << "B,C,A|1:2,3,1|2:5,6,4" << loaded;
    QTest::newRow("columns deleted") << "<Right><Shift+Right><DeleteColumns>"
                                     << "A|1:1|2:4" << loaded;
    // The deleted column holds an edit, and undo must bring it back with xy, not with the loaded
    // 1.
    QTest::newRow("edited column deleted") << "<Home>xy<Enter><Up><DeleteColumns>"
                                           << "B,C|1:2,3|2:5,6"
                                           << "A,B,C|1:xy,2,3|2:4,5,6";
}

void EditTest::undoesAndRedoesEveryKindOfChange()
{
    QFETCH(QString, change);
    QFETCH(QString, changed);
    QFETCH(QString, undone);
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    QGuiApplication::clipboard()->setText(QStringLiteral("p\tq\r\nr\ts\r\n"));
    Grid()->setFocus();
    // Each piece after a '<' is a key name, a '>' and plain text. "<Right>xy<Enter>" splits into
    // "Right>xy" and "Enter>": first the key Right, then xy typed, then Enter with nothing after
    // it.
    for (const QString& step : change.split(QLatin1Char('<'), Qt::SkipEmptyParts)) {
        const QString key = step.section(QLatin1Char('>'), 0, 0);
        const QString typed = step.section(QLatin1Char('>'), 1);
        // An editor that Enter closed may keep the focus until it is deleted.
        Grid()->setFocus();
        if (key == QLatin1String("Paste"))
            QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
        else if (key.startsWith(QLatin1String("Shift+")))
            QTest::keyClick(Grid(), key == QLatin1String("Shift+Right") ? Qt::Key_Right : Qt::Key_Down,
                            Qt::ShiftModifier);
        else if (key == QLatin1String("DragRow"))
            DragSection(*Grid()->verticalHeader(), 0, 1);
        else if (key == QLatin1String("DragColumn"))
            DragSection(*Grid()->horizontalHeader(), 0, 2);
        else if (key == QLatin1String("DeleteColumns"))
            ChooseFromMenu(Qt::Key_E, Qt::Key_O);
        else
            Type(QLatin1Char('<') + key + QLatin1Char('>'));
        Type(typed);
    }
    QCOMPARE(Snapshot(), changed);
    Grid()->setFocus();
    // Every check compares the whole table, so an undo that takes back too much or too little
    // shows up.
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), undone);
    QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Snapshot(), changed);
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z must redo just as Ctrl+Y does.
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(Snapshot(), changed);
}

void EditTest::undoKeysInAnOpenEditorUndoTheTable_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("undone");
    // With text typed, Ctrl+Z in the editor drops that text as a whole. With nothing typed, it
    // takes back the step before.
    QTest::newRow("what was typed in it") << "<F2>xy"
                                          << "A,B,C|1:1,2,3|2:4,5,6";
    QTest::newRow("nothing typed: the step before") << "zz<Enter><F2>"
                                                    << "A,B,C|1:1,2,3|2:4,5,6";
}

// The editor's own undo would take back one keystroke at most.
void EditTest::undoKeysInAnOpenEditorUndoTheTable()
{
    QFETCH(QString, typed);
    QFETCH(QString, undone);
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Right);
    Type(typed);
    // Taken while the editor is still open, so it holds the typed text as the table shows it.
    const QString changed = Snapshot();
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), undone);
    Grid()->setFocus();
    // F2 reopens an editor, so Ctrl+Y is also sent from inside one and must redo at the level of
    // the table.
    QTest::keyClick(Grid(), Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Snapshot(), changed);
}

void EditTest::givesTheKeysBackToTheGridAfterAMenuClosedTheEditor()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\r\n1\t2\r\n3\t4\r\n")});
    Grid()->setFocus();
    Type(QStringLiteral("<F2>x"));
    // Alt+E is sent to the open editor, and opening the menu closes that editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    if (QApplication::focusWidget() != Grid())  // the menu bar may keep the keys for one more Esc
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(), Qt::Key_Escape);
    // Where no widget has the focus, the window system hands the keys to
    // the window itself.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus != static_cast<QWidget*>(window_->menuBar()) ? focus : window_.get(), Qt::Key_Down);
    // Down moves the current cell from row 0 to row 1 only if the grid has the keys again.
    QCOMPARE(Grid()->currentIndex().row(), 1);
    QCOMPARE(window_->focusWidget(), Grid());
    // The x typed after F2 was kept, appended to 1, when the menu closed the editor.
    QCOMPARE(Snapshot(), QStringLiteral("A,B|1:1x,2|2:3,4"));
}

void EditTest::pastesOnlyWhatFitsAndSaysHowMuchWasLeftOut_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");
    // The paste starts at B1, so two columns, B and C, and two rows fit.
    QTest::newRow("fits") << "p\tq"
                          << "A,B,C|1:1,p,q|2:4,5,6"
                          << "";
    QTest::newRow("too wide") << "p\tq\tr\ts"
                              << "A,B,C|1:1,p,q|2:4,5,6"
                              << "2 pasted cell(s) did not fit into the table and were left out.";
    // A lone CR also separates rows, so three rows meet a table of two and r is left out.
    QTest::newRow("too long, CR rows") << "p\rq\rr"
                                       << "A,B,C|1:1,p,3|2:4,q,6"
                                       << "1 pasted cell(s) did not fit into the table and were left out.";
    // A final LF adds no row. From B2, q and r fill B and C, and s is the one cell left out.
    QTest::newRow("ragged, LF rows") << "p\nq\tr\ts\n"
                                     << "A,B,C|1:1,p,3|2:4,q,r"
                                     << "1 pasted cell(s) did not fit into the table and were left out.";
    // Empty cells are pasted too: each of the two rows puts two empty cells into B and C.
    QTest::newRow("empty cells count") << "\t\r\n\t"
                                       << "A,B,C|1:1,,|2:4,,"
                                       << "";
}

void EditTest::pastesOnlyWhatFitsAndSaysHowMuchWasLeftOut()
{
    QFETCH(QString, pasted);
    QFETCH(QString, table);
    QFETCH(QString, message);
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    QGuiApplication::clipboard()->setText(pasted);
    window_->statusBar()->showMessage(QStringLiteral("from before"));  // no message says too much
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Right);
    QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Snapshot(), table);
    // An empty expected message means "from before" must be gone, not merely left standing.
    QCOMPARE(window_->statusBar()->currentMessage(), message);
}

QTEST_MAIN(EditTest)
#include "tst_edit.moc"
