#include "HeaderMouse.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

// The find bar: its keys, its options, and the order it searches in.
class FindTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void findsInViewOrderAcrossFilesEditsAndMoves();
    void findsNothingInATableWithoutData_data();
    void findsNothingInATableWithoutData();
};

// The current cell after each search, as (row, column) of the grid.
void FindTest::findsInViewOrderAcrossFilesEditsAndMoves()
{
    Start();
    Load({WriteFile("one.txt", "A\tB\r\nfoo\tx\r\nbar\ty\r\n")});
    Load({WriteFile("two.txt", "B\tC\r\nz\tFoo\r\n")});
    const auto at = [this] { return QPoint(Grid()->currentIndex().row(), Grid()->currentIndex().column()); };
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier);
    auto* wanted = window_->findChild<QLineEdit*>(QStringLiteral("edFind"));
    QVERIFY(wanted && wanted->hasFocus());
    QTest::keyClicks(wanted, QStringLiteral("foo"));
    QTest::keyClick(wanted, Qt::Key_Return);
    QTRY_COMPARE(at(), QPoint(2, 2));  // past the start cell, into the second file
    QTest::keyClick(wanted, Qt::Key_F3);
    QTRY_COMPARE(at(), QPoint(0, 0));  // round past the end
    QTest::keyClick(wanted, Qt::Key_F3, Qt::ShiftModifier);
    QTRY_COMPARE(at(), QPoint(2, 2));

    window_->findChild<QCheckBox*>(QStringLiteral("cbMatchCase"))->setChecked(true);
    QTest::keyClick(wanted, Qt::Key_F3);
    QTRY_COMPARE(at(), QPoint(0, 0));
    QTest::keyClick(wanted, Qt::Key_F3);
    QTRY_COMPARE(at(), QPoint(0, 0));  // the only match, found again last

    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Down);
    Type(QStringLiteral("<Right>a foo<Enter>"));
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_F3);
    QTRY_COMPARE(at(), QPoint(1, 1));  // the edited cell

    window_->findChild<QCheckBox*>(QStringLiteral("cbWholeCell"))->setChecked(true);
    DragSection(*Grid()->verticalHeader(), 0, 2);
    QCOMPARE(Labels(), (QStringList{"2", "3", "1"}));
    QTest::keyClick(Grid(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_F3);
    QTRY_COMPARE(at(), QPoint(2, 0));  // the moved row, where it is now

    wanted->setText(QStringLiteral("nowhere"));
    QTest::keyClick(wanted, Qt::Key_Return);
    QTRY_COMPARE(window_->statusBar()->currentMessage(), QStringLiteral("\"nowhere\" was not found."));
    QCOMPARE(at(), QPoint(2, 0));
    wanted->setText(QStringLiteral("bar"));
    QTest::keyClick(wanted, Qt::Key_Escape);
    QVERIFY(!wanted->isVisible());
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_F3);  // what the closed bar holds, found at once
    QTRY_COMPARE(at(), QPoint(0, 0));
    QVERIFY(wanted->isVisible());

    auto* matchCase = window_->findChild<QCheckBox*>(QStringLiteral("cbMatchCase"));
    wanted->setFocus();
    QTest::keyClick(wanted, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!matchCase->isChecked());
    QVERIFY(wanted->hasFocus());
    QTest::keyClick(Grid(), Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(!window_->findChild<QCheckBox*>(QStringLiteral("cbWholeCell"))->isChecked());
}

// The empty table's one cell, and the titles left after clearing, are no
// data cells.
void FindTest::findsNothingInATableWithoutData_data()
{
    QTest::addColumn<bool>("cleared");
    QTest::newRow("at start") << false;
    QTest::newRow("after clearing") << true;
}

void FindTest::findsNothingInATableWithoutData()
{
    QFETCH(bool, cleared);
    Start();
    if (cleared) {
        Load({WriteFile("one.txt", "x\r\nx\r\n")});
        window_->DeleteDataTable();
    }
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier);
    auto* wanted = window_->findChild<QLineEdit*>(QStringLiteral("edFind"));
    QTest::keyClicks(wanted, QStringLiteral("x"));
    QTest::keyClick(wanted, Qt::Key_Return);
    QTRY_COMPARE(window_->statusBar()->currentMessage(), QStringLiteral("\"x\" was not found."));
}

QTEST_MAIN(FindTest)
#include "tst_find.moc"
