/*
 * Tests, through the real main window, that the status bar's source label follows the current
 * cell, and that the widgets a screen reader reaches have accessible names. Each source case loads
 * two small tab-separated files and moves with keys typed through the base class. It then compares
 * the label with the expected file and line, and with the row label's tooltip.
 */
#include "WindowFixture.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// What a keyboard and a screen reader reach: where the current cell's row
// came from, in the status bar, and names for what the window is made of.
class AccessibilityTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void statusBarTellsCurrentRowsSource_data();
    void statusBarTellsCurrentRowsSource();
    void namesWhatScreenReadersReach();

private:
    QString ShownSource() const;
};

QString AccessibilityTest::ShownSource() const
{
    // The label holds the full path in the test's temporary folder, so tests compare its end.
    return window_->findChild<QLabel*>(QStringLiteral("lbCurrentSource"))->text();
}

void AccessibilityTest::statusBarTellsCurrentRowsSource_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("source");
    // The last file's rows come first.
    QTest::newRow("as loaded") << ""
                               << "second.txt, line 2";
    QTest::newRow("down") << "<Down>"
                          << "second.txt, line 3";
    QTest::newRow("into the other file") << "<Down><Down>"
                                         << "first.txt, line 2";
    QTest::newRow("sideways: the same row") << "<Down><Right><Right>"
                                            << "second.txt, line 3";
    // Four Downs over three rows leave the last row current, the only data row of first.txt.
    QTest::newRow("past the end") << "<Down><Down><Down><Down>"
                                  << "first.txt, line 2";
}

void AccessibilityTest::statusBarTellsCurrentRowsSource()
{
    QFETCH(QString, keys);
    QFETCH(QString, source);
    Start();
    const QString first = WriteFile("first.txt", "A\tB\r\n1\t2\r\n");
    const QString second = WriteFile("second.txt", "b\tC\r\n3\t4\r\n5\t6\r\n");
    Load({first, second});
    Type(keys);
    // The slash keeps a longer name ending in the same text from matching.
    QVERIFY2(ShownSource().endsWith(QLatin1Char('/') + source), qPrintable(ShownSource()));
    // The row label's tooltip says the same, for the mouse.
    const int row = Grid()->currentIndex().row();
    QCOMPARE(Grid()->model()->headerData(row, Qt::Vertical, Qt::ToolTipRole).toString(), ShownSource());
    // Moving the current cell from code updates the label as keys do.
    Grid()->setCurrentIndex(Grid()->model()->index(0, 0));
    QVERIFY(ShownSource().endsWith(QStringLiteral("/second.txt, line 2")));
    // Clearing the table empties the label.
    Trigger("acClearDataTable");
    QCOMPARE(ShownSource(), QString());
}

void AccessibilityTest::namesWhatScreenReadersReach()
{
    Start();
    Load({WriteFile("first.txt", "A\tB\r\n1\t2\r\n")});
    QList<QWidget*> named{Grid(),
                          Grid()->horizontalHeader(),
                          Grid()->verticalHeader(),
                          window_->findChild<QLineEdit*>(QStringLiteral("edFind")),
                          window_->findChild<QWidget*>(QStringLiteral("FindBar")),
                          window_->findChild<QLabel*>(QStringLiteral("lbCurrentSource"))};
    // Only the visible tool buttons count, since hidden ones cannot be reached.
    for (QToolButton* button : window_->findChild<QToolBar*>()->findChildren<QToolButton*>()) {
        if (button->isVisible())
            named << button;
    }
    Trigger("acColumnSources");
    auto* sources = window_->findChild<QDialog*>(QStringLiteral("frmColumnSources"));
    QVERIFY(sources);
    named << sources->findChild<QTableView*>(QStringLiteral("sgColumnSources"))
          << sources->findChild<QListWidget*>(QStringLiteral("lbNearMatches"));
    for (QWidget* widget : named)
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
    QVERIFY(!Grid()->accessibleDescription().isEmpty());
    // The dialog is closed before cleanup destroys the window.
    sources->close();
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
