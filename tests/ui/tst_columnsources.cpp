/*
 * Loads files whose titles nearly match and opens the column sources window, by its action or by
 * Alt+D then S. It reads the window's grid, which has one row per file and one column per table
 * title, and its list of near-match warnings. NearMatchWarnings is also called on its own with raw
 * title bytes. A join is made through the dialog's Join button by keys, and its effect on the
 * table, on the dialog and on undo is checked.
 */
#include "CompressedText.h"
#include "HeaderMouse.h"
#include "WindowFixture.h"
#include "messages/NearMatchWarnings.h"
#include "windows/ColumnSourcesWindow.h"

#include <QDialog>
#include <QListWidget>
#include <QTableView>
#include <QTest>

// The column sources window: which file filled which column, and the titles
// that nearly match.
class ColumnSourcesTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void showsWhichFileFilledWhichColumnAndNearMatches();
    void showsWhatTellsNearMatchesApart_data();
    void showsWhatTellsNearMatchesApart();
    void takesTheKeyboardUntilClosed();
    void joinsANearMatchAsOneStep();
    void refusesToJoinWhatOneFileFillsTwice();

private:
    // Alt+D, S, then Tab to the near matches, the first chosen, Tab on to
    // the Join button, and Space.
    QDialog* JoinFirstNearMatch();
};

QDialog* ColumnSourcesTest::JoinFirstNearMatch()
{
    Grid()->setFocus();
    QTest::keyClick(window_.get(), Qt::Key_D, Qt::AltModifier);
    // On failure QTRY_VERIFY returns from the function it stands in; inside a void lambda, that
    // return is allowed in a helper that returns QDialog*.
    [] { QTRY_VERIFY(QApplication::activePopupWidget()); }();
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_S);
    auto* window = window_->findChild<QDialog*>(QStringLiteral("frmColumnSources"));
    [window] { QTRY_VERIFY(window && window->isAncestorOf(QApplication::focusWidget())); }();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The first Tab reaches the near-match list, and Home chooses its first entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    // At most four more Tabs, stopping once the Join button has the focus.
    for (int tab = 0; tab < 4 && QApplication::focusWidget()->objectName() != QLatin1String("btJoin"); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    return window;
}

void ColumnSourcesTest::showsWhichFileFilledWhichColumnAndNearMatches()
{
    Start();
    const QString one = WriteFile("one.txt", "Temp\tSal \tSTRASSE\r\n1\t2\t3\r\n");
    Load({one});
    // Compressed, which its name beside it says.
    const std::string packed = Compressed(
        "temp\tSal\tStra\xC3\x9F"
        "e\r\n4\t5\t6\r\n",
        TFormat::kGzip);
    // With an explicit size, the QByteArray takes every compressed byte, zero bytes included,
    // instead of stopping at the first zero.
    const QString two = WriteFile("two.txt", QByteArray(packed.data(), static_cast<qsizetype>(packed.size())));
    Load({two});
    // Temp and temp share one column, so the six titles give five columns. This moves that column
    // from first to last, giving the order Sal , STRASSE, Sal, Straße, temp that the checks below
    // follow.
    DragSection(*Grid()->horizontalHeader(), 0, 4);
    Trigger("acColumnSources");
    auto* window = window_->findChild<QDialog*>(QStringLiteral("frmColumnSources"));
    QVERIFY(window && window->isVisible());
    const QAbstractItemModel* grid = window->findChild<QTableView*>(QStringLiteral("sgColumnSources"))->model();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->headerData(0, Qt::Vertical).toString(), QStringLiteral("one.txt"));
    // The gzip file's row shows the compression beside its name, and its tooltip shows the full
    // path with the same suffix.
    QCOMPARE(grid->headerData(1, Qt::Vertical).toString(), QStringLiteral("two.txt (gzip)"));
    QCOMPARE(grid->headerData(1, Qt::Vertical, Qt::ToolTipRole).toString(), two + " (gzip)");
    QStringList titles;
    QStringList marks;
    for (int column = 0; column < grid->columnCount(); ++column) {
        titles << grid->headerData(column, Qt::Horizontal).toString();
        // Each entry joins both files' marks for one column, so the column both files fill reads
        // as two ticks.
        marks << grid->index(0, column).data().toString() + grid->index(1, column).data().toString();
    }
    QCOMPARE(titles, (QStringList{"Sal ", "STRASSE", "Sal", "Stra\u00DFe", "temp"}));
    const QString tick = QStringLiteral("\u2713");
    QCOMPARE(marks, (QStringList{tick, tick, tick, tick, tick + tick}));
    // The shared column has one header, and each file's cell tooltip keeps the spelling that file
    // used.
    QCOMPARE(grid->index(0, 4).data(Qt::ToolTipRole).toString(), QStringLiteral("Temp"));
    QCOMPARE(grid->index(1, 4).data(Qt::ToolTipRole).toString(), QStringLiteral("temp"));
    QStringList warnings;
    const auto* list = window->findChild<QListWidget*>(QStringLiteral("lbNearMatches"));
    for (int row = 0; row < list->count(); ++row)
        warnings << list->item(row)->text();
    // Columns are counted from 1 in the moved order, so Sal  and Sal are 1 and 3, and STRASSE and
    // Straße are 2 and 4.
    QCOMPARE(warnings,
             (QStringList{"Columns 1 \"Sal \" and 3 \"Sal\" differ only by blanks at either end",
                          "Columns 2 \"STRASSE\" and 4 \"Stra\u00DFe\" differ only by letter case the "
                          "title rule does not join"}));
}

void ColumnSourcesTest::showsWhatTellsNearMatchesApart_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("warning");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFNotes") << QByteArray("Notes")
                                     << "Columns 1 \"\\uFEFFNotes\" and 2 \"Notes\" differ only by a byte-order mark";
    QTest::newRow("no-break space") << QByteArray("Notes\xC2\xA0") << QByteArray("Notes")
                                    << "Columns 1 \"Notes\\u00A0\" and 2 \"Notes\" differ only by blanks at either end";
    QTest::newRow("encoding")
        << QByteArray(
               "Stra\xDF"
               "e")
        << QByteArray(
               "Stra\xC3\x9F"
               "e")
        << "Columns 1 \"Stra\u00DFe\" and 2 \"Stra\u00DFe\" differ only by their encoding, UTF-8 or "
           "the code page 1252";
    // A lone 0x80 byte is read as the euro sign, in the title as well as in the warning.
    QTest::newRow("code page title") << QByteArray("\x80 ") << QByteArray("\x80")
                                     << "Columns 1 \"\u20AC \" and 2 \"\u20AC\" differ only by blanks at either end";
    QTest::newRow("normalisation") << QByteArray("Caf\xC3\xA9") << QByteArray("Cafe\xCC\x81")
                                   << "Columns 1 \"Caf\u00E9\" and 2 \"Cafe\\u0301\" differ only by composed or "
                                      "decomposed characters (Unicode normalisation)";
}

void ColumnSourcesTest::showsWhatTellsNearMatchesApart()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, warning);
    // Each pair of titles here yields exactly one warning.
    QCOMPARE(NearMatchWarnings({first.toStdString(), second.toStdString()}), QStringList{warning});
}

// Opened from the keyboard, it must be closed from it, and the table must
// not change under it meanwhile.
void ColumnSourcesTest::takesTheKeyboardUntilClosed()
{
    Start();
    Load({WriteFile("one.txt", "A\r\n1\r\n")});
    Grid()->setFocus();
    Trigger("acColumnSources");
    auto* window = window_->findChild<QDialog*>(QStringLiteral("frmColumnSources"));
    // Modal, so the table behind it cannot change while the dialog is open.
    QVERIFY(window->isModal());
    QTRY_VERIFY(window->isActiveWindow());
    QTRY_VERIFY(window->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("lbNearMatches"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape closes and deletes the dialog, so findChild no longer finds it.
    QTRY_VERIFY(!window_->findChild<QDialog*>(QStringLiteral("frmColumnSources")));
    QTRY_VERIFY(window_->isActiveWindow());
}

// The right column's cells go into the left one, which keeps its place and
// title; the list and grid show the table after it, and one undo takes it
// back.
void ColumnSourcesTest::joinsANearMatchAsOneStep()
{
    Start();
    Load({WriteFile("a.txt", "Temp\tSal\r\n1\t2\r\n")});
    // Sal in b.txt joins a.txt's Sal column. "Temp ", with its trailing blank, gets a column of
    // its own, as the undo check below shows.
    Load({WriteFile("b.txt", "x\tSal\tTemp \r\n5\t3\t4\r\n")});
    QDialog* window = JoinFirstNearMatch();
    QCOMPARE(Titles(), (QStringList{"Temp", "Sal", "x"}));
    // Row 1 is b.txt's row: its 4 has moved from "Temp " into Temp, and the fourth column is gone.
    QCOMPARE(Row(1), (QStringList{"4", "3", "5"}));
    const auto* list = window->findChild<QListWidget*>(QStringLiteral("lbNearMatches"));
    // With its only near match joined, the list shows its empty-state line, and the sources grid
    // is down to three columns.
    QCOMPARE(list->item(0)->text(), QStringLiteral("No titles that almost match."));
    QCOMPARE(window->findChild<QTableView*>(QStringLiteral("sgColumnSources"))->model()->columnCount(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!window_->findChild<QDialog*>(QStringLiteral("frmColumnSources")));
    QTRY_VERIFY(window_->isActiveWindow());
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Titles(), (QStringList{"Temp", "Sal", "x", "Temp "}));
    // One Ctrl+Z brings back both the fourth column and the empty Temp cell in b.txt's row.
    QCOMPARE(Row(1), (QStringList{"", "3", "5", "4"}));
}

void ColumnSourcesTest::refusesToJoinWhatOneFileFillsTwice()
{
    Start();
    const QString both = WriteFile("both.txt", "Temp\tTemp \r\n1\t2\r\n");
    Load({both});
    QDialog* window = JoinFirstNearMatch();
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.back().text,
             "The file " + both + " fills both columns: a row of it would hold two values.");
    // A refused join keeps both titles, and the dialog stays open.
    QCOMPARE(Titles(), (QStringList{"Temp", "Temp "}));
    QVERIFY(window->isVisible());
}

QTEST_MAIN(ColumnSourcesTest)
#include "tst_columnsources.moc"
