/*
 * Tests the add-source-column command driven by keys. AddSourceColumn registers an ActWhenShown
 * hook for the title dialog, opens the Data menu with Alt+D and presses O. One test adds the
 * column after two loads, checks each row's file path, undoes and redoes with Ctrl+Z and Ctrl+Y,
 * then adds a second column. The other checks that a clashing, empty or cancelled title leaves the
 * titles as they were and Undo disabled.
 */
#include "WindowFixture.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

// Data > Add source column (Alt+D, O), by the keys: the title asked, the column of file
// names added last as one step, a title the table has already refused.
class SourceColumnTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void namesEachRowsFileAndUndoes();
    void refusesATitleTheTableHas_data();
    void refusesATitleTheTableHas();

private:
    // Alt+D, A, and in the dialog what `typed` says: nothing keeps the
    // offered title, <Empty> leaves none, <Esc> cancels; gives the title
    // offered.
    QString AddSourceColumn(const QString& typed);
};

QString SourceColumnTest::AddSourceColumn(const QString& typed)
{
    QString offered;
    // The hook is set before the keys that open the dialog, so it acts on the dialog once it
    // shows.
    ActWhenShown<QInputDialog>([&offered, typed](QInputDialog& dialog) {
        // The offered title is read before any key changes the field.
        offered = dialog.textValue();
        auto* field = dialog.findChild<QLineEdit*>();
        if (typed == QLatin1String("<Esc>")) {
            QTest::keyClick(field, Qt::Key_Escape);
            return;
        }
        if (!typed.isEmpty()) {
            // Ctrl+A then Backspace clears the offered title; for <Empty> nothing is typed after
            // that, so the field stays empty.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, typed == QLatin1String("<Empty>") ? QString() : typed);
        }
        QTest::keyClick(field, Qt::Key_Return);
    });
    QTest::keyClick(window_.get(), Qt::Key_D, Qt::AltModifier);
    // QTRY_VERIFY returns on failure, so it sits in a void lambda rather than in this QString
    // function.
    [] { QTRY_VERIFY(QApplication::activePopupWidget()); }();
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O);
    // Waits until the hook has run and read the offered title.
    [&offered] { QTRY_VERIFY(!offered.isEmpty()); }();
    return offered;
}

void SourceColumnTest::namesEachRowsFileAndUndoes()
{
    Start();
    const QString first = WriteFile("first.txt", "A\tB\r\n1\t2\r\n");
    const QString second = WriteFile("second.txt", "b\r\n3\r\n");
    Load({first});
    Load({second});
    // Typing nothing keeps the offered "Source".
    QCOMPARE(AddSourceColumn(QString()), QStringLiteral("Source"));
    QTRY_COMPARE(Titles(), (QStringList{"A", "b", "Source"}));
    const QStringList rows{Row(0).join(','), Row(1).join(',')};
    // The row from second.txt has no A value, so it starts with an empty cell: ",3," followed by
    // its path.
    QCOMPARE(rows, (QStringList{"1,2," + first, ",3," + second}));
    // The keys go to the window again once the dialog has given it back.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Focus goes to the grid so that Ctrl+Z and Ctrl+Y reach it.
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Titles(), (QStringList{"A", "b"}));
    QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Titles(), (QStringList{"A", "b", "Source"}));
    QCOMPARE(AddSourceColumn(QStringLiteral("File")), QStringLiteral("Source"));
    QTRY_COMPARE(Titles(), (QStringList{"A", "b", "Source", "File"}));
    // The second column also names, for row 1, the file that row was loaded from.
    QCOMPARE(Row(1).last(), second);
}

void SourceColumnTest::refusesATitleTheTableHas_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    // Keeping the offered "Source" clashes with "SOURCE" in column 2, so the title check ignores
    // letter case.
    QTest::newRow("the title rule's letter case") << ""
                                                  << "Column 2 is titled \"SOURCE\", which matches \"Source\"";
    QTest::newRow("an empty title") << "<Empty>"
                                    << "The title of a column cannot be empty";
    QTest::newRow("cancelled") << "<Esc>"
                               << "";
}

void SourceColumnTest::refusesATitleTheTableHas()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    Start();
    Load({WriteFile("titles.txt", "A\tSOURCE\r\n1\t2\r\n")});
    // Boxes are counted first, so only boxes from this add are compared.
    const std::size_t boxes = dialogs_->boxes.size();
    AddSourceColumn(typed);
    QCOMPARE(Titles(), (QStringList{"A", "SOURCE"}));
    // A disabled Undo shows that no step was recorded.
    QVERIFY(!window_->findChild<QAction*>(QStringLiteral("acUndo"))->isEnabled());
    QCOMPARE(dialogs_->boxes.size(), boxes + (refusal.isEmpty() ? 0 : 1));
    if (!refusal.isEmpty())
        QVERIFY2(dialogs_->boxes.back().text.contains(refusal), qPrintable(dialogs_->boxes.back().text));
}

QTEST_MAIN(SourceColumnTest)
#include "tst_sourcecolumn.moc"
