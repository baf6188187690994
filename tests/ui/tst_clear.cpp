/*
 * Triggers the clear command with a scripted answer queued, then checks the warning box's title,
 * text, icon and buttons, and whether the table was emptied.
 */
#include "WindowFixture.h"

#include <QHeaderView>
#include <QTest>

// The clear command and the question it asks first.
class ClearTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void clearsOnlyOnYes_data();
    void clearsOnlyOnYes();
};

void ClearTest::clearsOnlyOnYes_data() { AddYesNoAnswerRows("cleared"); }

void ClearTest::clearsOnlyOnYes()
{
    QFETCH(TAnswer, answer);
    QFETCH(bool, cleared);
    Start();
    Load({WriteFile("table.txt", "A\tB\r\n1\t2\r\n")});
    // The answer is queued before the action runs, since the box takes its reply from
    // dialogs_->answers while it is open.
    dialogs_->answers.push_back(answer);
    Trigger("acClearDataTable");

    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    const TScriptedDialogs::TBoxSeen& box = dialogs_->boxes.front();
    QCOMPARE(box.title, QStringLiteral("Warnung"));
    QCOMPARE(box.text, QStringLiteral("This will delete all results !  Continue ?"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, (QStringList{"&Ja", "&Nein"}));
    QCOMPARE(box.defaultButton, QStringLiteral("&Ja"));
    QCOMPARE(box.escapeButton, QStringLiteral("&Nein"));
    if (cleared) {
        // A cleared grid shrinks to one row and one column with the column header hidden, not to
        // zero of each.
        QCOMPARE(Grid()->model()->columnCount(), 1);
        QCOMPARE(Grid()->model()->rowCount(), 1);
        QVERIFY(Grid()->horizontalHeader()->isHidden());
    } else {
        // On No, the loaded titles stay as they were.
        QCOMPARE(Titles(), (QStringList{"A", "B"}));
    }
}

QTEST_MAIN(ClearTest)
#include "tst_clear.moc"
