#include "WindowFixture.h"

#include <QApplication>
#include <QStatusBar>
#include <QTest>

// Sorting, removing duplicate rows and deleting rows, through the menus'
// keys, each one step to undo and redo.
class RowOrderTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void changesTheRowsAsOneStep_data();
    void changesTheRowsAsOneStep();

private:
    QString Snapshot() const;
    void Menu(Qt::Key menu, Qt::Key entry);
};

// Titles, labels and cells, row by row.
QString RowOrderTest::Snapshot() const
{
    QStringList rows{Titles().join(QLatin1Char(','))};
    const QStringList labels = Labels();
    for (int row = 0; row < labels.size(); ++row)
        rows << labels[row] + QLatin1Char(':') + Row(row).join(QLatin1Char(','));
    return rows.join(QLatin1Char('|'));
}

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
    QTest::newRow("Sort ascending") << int(Qt::Key_D) << int(Qt::Key_A)
                                    << "A,B|2:2,10|4:3,a|1:1,b|3:1,B|6:1,b|5:4," << "";
    QTest::newRow("Sort descending") << int(Qt::Key_D) << int(Qt::Key_D)
                                     << "A,B|1:1,b|3:1,B|6:1,b|4:3,a|2:2,10|5:4," << "";
    QTest::newRow("Remove duplicate rows") << int(Qt::Key_D) << int(Qt::Key_U)
                                           << "A,B|1:1,b|2:2,10|3:1,B|4:3,a|5:4," << "1 duplicate row(s) removed.";
    QTest::newRow("Delete rows") << int(Qt::Key_E) << int(Qt::Key_W) << "A,B|1:1,b|4:3,a|5:4,|6:1,b" << "";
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
    Load({WriteFile("table.txt", "A\tB\r\n1\tb\r\n2\t10\r\n1\tB\r\n3\ta\r\n4\r\n1\tq\r\n")});
    Grid()->setFocus();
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
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), before);
    QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Snapshot(), changed);
}

QTEST_MAIN(RowOrderTest)
#include "tst_roworder.moc"
