/*
 * Loads a two-column table, then may type into it or save it. It then ends the program by the quit
 * key, the terminate action or a direct close, with scripted answers to the unsaved-changes
 * question. Boxes shown are recorded in dialogs_->boxes, so a count taken before quitting tells
 * whether the question came. The last test closes during a large load under TSlowReads and times
 * the close and the window's destruction.
 */
#include "SlowReads.h"
#include "WindowFixture.h"

#include <QElapsedTimer>
#include <QTest>

// Ending the program: typed work is never lost without a word, and a load
// under way does not keep the program alive.
class CloseTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void asksBeforeEditsAreLost_data();
    void asksBeforeEditsAreLost();
    void savesEditsWhenAskedTo();
    void endsAtOnceDuringLoad();

private:
    void StartWithTable();
};

void CloseTest::StartWithTable()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\r\n1\t2\r\n")});
}

void CloseTest::asksBeforeEditsAreLost_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("saveFirst");
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::newRow("no edits: no question") << false << false << TAnswer(PressEscape) << false << true;
    QTest::newRow("edits saved: no question") << true << true << TAnswer(PressEscape) << false << true;
    QTest::newRow("Discard") << true << false << PressButton(QStringLiteral("&Discard")) << true << true;
    QTest::newRow("Cancel") << true << false << PressButton(QStringLiteral("Cancel")) << true << false;
    QTest::newRow("Esc cancels") << true << false << TAnswer(PressEscape) << true << false;
}

void CloseTest::asksBeforeEditsAreLost()
{
    QFETCH(bool, edit);
    QFETCH(bool, saveFirst);
    QFETCH(TAnswer, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    StartWithTable();
    if (edit)
        Type("x");
    // One typed key already marks the window modified, with the editor still open.
    QCOMPARE(window_->isWindowModified(), edit);
    if (saveFirst) {
        dialogs_->files.push_back({folder_->filePath("saved.txt")});
        Trigger("acSaveVeri");
        QVERIFY(!window_->isWindowModified());
    }
    // Only boxes from here on count, so any the save step recorded are left out.
    const std::size_t boxesBefore = dialogs_->boxes.size();
    dialogs_->answers.push_back(answer);
    // The key, as a person ends the program, with the cell editor still open.
    QTest::keyClick(window_.get(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(dialogs_->boxes.size(), boxesBefore + (asked ? 1 : 0));
    if (asked) {
        const TScriptedDialogs::TBoxSeen& box = dialogs_->boxes.back();
        QCOMPARE(box.text, QStringLiteral("Save the changes?"));
        QStringList buttons = box.buttons;
        // Sorted, because the order the buttons stand in is not under test.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"&Discard", "&Save", "Cancel"}));
        QCOMPARE(box.defaultButton, QStringLiteral("&Save"));
        QCOMPARE(box.escapeButton, QStringLiteral("Cancel"));
    }
    QCOMPARE(window_->isVisible(), !closed);
    // Cancel must leave the typed, still uncommitted text in the cell.
    if (!closed)
        QCOMPARE(Row(0).front(), QStringLiteral("x"));
}

// Save shows the save dialog; the program ends once the file is written.
void CloseTest::savesEditsWhenAskedTo()
{
    StartWithTable();
    Type("x<Enter>");
    const QString saved = folder_->filePath("saved.txt");
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Save")));
    // The answers are used in order: the &Save button for the question, then the file name for the
    // save dialog it leads to.
    dialogs_->files.push_back({saved});
    Trigger("acTerminateProgram");
    // The program ends only after the write, so the test waits for it.
    QTRY_VERIFY(!window_->isVisible());
    QCOMPARE(ReadFile(saved), QByteArray("A\tB\r\nx\t2\r\n"));
}

void CloseTest::endsAtOnceDuringLoad()
{
    const TSlowReads slow;
    Start();
    WriteFile("slow.txt", "V\r\n" + QByteArray(8 << 20, 'v'));
    dialogs_->files.push_back({folder_->filePath("slow.txt")});
    window_->findChild<QAction*>(QStringLiteral("acLoadVeri"))->trigger();
    QVERIFY(window_->Working());
    QElapsedTimer clock;
    clock.start();
    window_->close();
    QVERIFY(!window_->isVisible());
    // Destruction is inside the timed span too, so the running load must not hold the window up
    // for a second.
    window_.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(CloseTest)
#include "tst_close.moc"
