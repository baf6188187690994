/*
 * Drives the main window through long saves, copies and loads, and checks that each can be stopped
 * or refused with a message while the table keeps its rows. Tests build a table with StartWithRows
 * or StartLoadingQuickThenSlow and start a command with TriggerOnly, so that its job is still
 * running. They then stop it with Esc or the btCancelLoad button, wait with WaitForJobs, and check
 * the dialogs seen, the status bar, the clipboard or the file written. FIFOs made by Fifo give
 * save targets that block: one with no reader, one whose reader never reads, and one whose reader
 * leaves early.
 */
#include "SlowReads.h"
#include "WindowFixture.h"
#include "table/LoadMemory.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

// Saving, copying and loading run as jobs while the window goes on: each
// can be stopped, none loses or cuts short what the user has without a word.
class JobsTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void asksBeforeSavingUnfinishedLoad_data();
    void asksBeforeSavingUnfinishedLoad();
    void keepsEditsDuringLoadUndoable();
    void stopsSaveIntoFifoWithoutReader();
    void stopsSaveIntoFifoNoOneEmpties();
    void reportsReaderThatGoesAway();
    void copiesLargeRangeAsUtf8();
    void stopsLargeCopy();
    void refusesCopyBeyondFreeMemory();
    void takesNoTextIntoEmptyTable();
    void loadsNameThatIsNotUtf8();

private:
    QString Fifo(const QString& name) const;
    void StartWithRows(int rows);
    void TriggerOnly(const char* action);
    void StartLoadingQuickThenSlow();
    QString Status() const { return window_->statusBar()->currentMessage(); }
};

namespace {

// Asks the kernel with FIONREAD how many bytes sit unread in the descriptor; a failed ioctl counts
// as 0, so a poll on it just keeps waiting.
int BytesWaiting(int fd)
{
    int bytes = 0;
    return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : 0;
}

}  // namespace

// Makes the FIFO in the test folder with mode 0600, and ends the whole run with qFatal if mkfifo
// fails, since no FIFO test can go on without it.
QString JobsTest::Fifo(const QString& name) const
{
    const QString path = folder_->filePath(name);
    if (mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        qFatal("cannot make FIFO %s", qPrintable(path));
    return path;
}

// A table of one column "V" with `rows` rows "row", large enough to outlast
// a pipe's buffer or a copy made at once.
void JobsTest::StartWithRows(int rows)
{
    Start();
    // Each row is "row" and CRLF, five bytes, so 1 << 20 rows make about 5 MB, far more than the
    // 64 KiB that stopsSaveIntoFifoNoOneEmpties waits to see buffered.
    QByteArray text = "V\r\n";
    for (int row = 0; row < rows; ++row)
        text += "row\r\n";
    Load({WriteFile("table.txt", text)});
}

// Triggers a command and returns while its job still runs.
void JobsTest::TriggerOnly(const char* action) { window_->findChild<QAction*>(QLatin1String(action))->trigger(); }

// A load of two files, the one read first in the table, the other still
// coming in slowly.
void JobsTest::StartLoadingQuickThenSlow()
{
    Start();
    const QString quick = WriteFile("quick.txt", "V\r\nquick\r\n");
    // The 1 MiB of dots ends without a line break, so the slow file adds a third row after "slow".
    WriteFile("slow.txt", "V\r\nslow\r\n" + QByteArray(1 << 20, '.'));
    // Loads read their list from its end, so quick.txt, named last, is in the table before
    // slow.txt is read.
    dialogs_->files.push_back({folder_->filePath("slow.txt"), quick});
    TriggerOnly("acLoadVeri");
    QTRY_COMPARE(FirstColumn(), QStringList{"quick"});
}

// Each row pairs an answer to the warning with whether result.txt gets written; Enter and Esc both
// write nothing, Enter because &Nein is the default button.
void JobsTest::asksBeforeSavingUnfinishedLoad_data()
{
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("&Ja") << PressButton(QStringLiteral("&Ja")) << true;
    QTest::newRow("Enter gives the default &Nein") << TAnswer(PressEnter) << false;
    QTest::newRow("Esc") << TAnswer(PressEscape) << false;
}

void JobsTest::asksBeforeSavingUnfinishedLoad()
{
    QFETCH(TAnswer, answer);
    QFETCH(bool, saved);
    const TSlowReads slow;
    StartLoadingQuickThenSlow();
    const QString result = folder_->filePath("result.txt");
    // Queued before the save: the warning takes the answer, and the save's file dialog takes the
    // path.
    dialogs_->answers.push_back(answer);
    dialogs_->files.push_back({result});
    TriggerOnly("acSaveVeri");
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    const TScriptedDialogs::TBoxSeen& box = dialogs_->boxes.front();
    QCOMPARE(box.title, QStringLiteral("Warnung"));
    // "1 of 2" counts the quick file already read against the two chosen.
    QCOMPARE(box.text, QStringLiteral("The load is not finished: 1 of 2 files are in the table. Save what is there?"));
    QCOMPARE(box.defaultButton, QStringLiteral("&Nein"));
    WaitForJobs();
    // A Ja saves only the rows there when it was asked, never the slow file's; otherwise no result
    // file may exist at all.
    QCOMPARE(ReadFile(result), saved ? QByteArray("V\r\nquick\r\n") : QByteArray("<missing>"));
    // Whatever the answer, the load runs to its end; mid(0, 2) leaves out the slow file's trailing
    // row of dots.
    QCOMPARE(FirstColumn().mid(0, 2), (QStringList{"quick", "slow"}));
}

void JobsTest::keepsEditsDuringLoadUndoable()
{
    const TSlowReads slow;
    StartLoadingQuickThenSlow();
    Type("typed<Enter>");
    // Proves the typing happened while the load still ran.
    QVERIFY(window_->Working());
    WaitForJobs();
    QCOMPARE(FirstColumn().front(), QStringLiteral("typed"));
    // The rows appended later by the load must not have dropped the undo step for the typed cell.
    Trigger("acUndo");
    QCOMPARE(FirstColumn().front(), QStringLiteral("quick"));
}

// Nothing reads the FIFO: the save waits for a reader in the job, where Esc
// reaches it.
void JobsTest::stopsSaveIntoFifoWithoutReader()
{
    StartWithRows(1);
    const QString fifo = Fifo("fifo");
    dialogs_->files.push_back({fifo});
    // Opening a FIFO for writing blocks until a reader opens it, so the save stays inside its job.
    TriggerOnly("acSaveVeri");
    QVERIFY(window_->Working());
    QTRY_VERIFY(window_->findChild<QToolButton*>(QStringLiteral("btCancelLoad"))->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    WaitForJobs();
    // The last of the two boxes is the one that reports the stop.
    QCOMPARE(dialogs_->boxes.size(), std::size_t(2));
    QVERIFY2(dialogs_->boxes.back().text.contains(QStringLiteral("saving was stopped")),
             qPrintable(dialogs_->boxes.back().text));
    // A stopped save leaves the table as it was.
    QCOMPARE(FirstColumn(), QStringList{"row"});
}

// A reader that keeps the FIFO open but takes nothing: the save stops on Esc
// and says how much the FIFO took.
void JobsTest::stopsSaveIntoFifoNoOneEmpties()
{
    StartWithRows(1 << 20);
    const QString fifo = Fifo("fifo");
    // O_NONBLOCK lets this open return without waiting for a writer; the descriptor keeps the FIFO
    // open but nothing ever reads from it.
    const int reader = open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    dialogs_->files.push_back({fifo});
    TriggerOnly("acSaveVeri");
    // Until the FIFO is full, however slowly the save comes.
    QTRY_VERIFY_WITH_TIMEOUT(BytesWaiting(reader) >= (64 << 10), 30000);
    // A short pause so the save is blocked in a write when it is cancelled.
    QTest::qWait(100);
    QVERIFY(window_->Working());
    window_->findChild<QToolButton*>(QStringLiteral("btCancelLoad"))->click();
    WaitForJobs();
    // Closed only after the jobs end, so the save never sees its reader go away.
    close(reader);
    const QString text = dialogs_->boxes.back().text;
    QVERIFY2(text.contains(QStringLiteral("saving was stopped")) && text.contains(QStringLiteral("bytes")),
             qPrintable(text));
    QCOMPARE(FirstColumn().front(), QStringLiteral("row"));
}

void JobsTest::reportsReaderThatGoesAway()
{
    StartWithRows(1 << 20);
    const QString fifo = Fifo("fifo");
    // The reader takes at most 100 bytes and closes, so the save's next write into the FIFO fails
    // with EPIPE, whose text is "Broken pipe".
    std::thread reader([name = QFile::encodeName(fifo)] {
        const int fd = open(name.constData(), O_RDONLY);
        char start[100];
        (void)read(fd, start, sizeof start);
        close(fd);
    });
    dialogs_->files.push_back({fifo});
    Trigger("acSaveVeri");
    // Joined only after the save returns, since the thread's open waits for the save to open the
    // FIFO.
    reader.join();
    QCOMPARE(dialogs_->boxes.size(), std::size_t(2));
    QCOMPARE(dialogs_->boxes.back().icon, QMessageBox::Critical);
    const QString text = dialogs_->boxes.back().text;
    QVERIFY2(text.contains(fifo) && text.contains(QStringLiteral("Broken pipe")), qPrintable(text));
    QCOMPARE(FirstColumn().front(), QStringLiteral("row"));
}

void JobsTest::copiesLargeRangeAsUtf8()
{
    Start();
    QByteArray text = "V\tW\r\n";
    for (int row = 0; row < 200'000; ++row)
        text += "caf\xE9\tx\r\n";
    Load({WriteFile("table.txt", text)});
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    WaitForJobs();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QByteArray copied = data->data(QStringLiteral("text/plain;charset=utf-8"));
    // Each row "caf", é, tab, "x" becomes 8 bytes in UTF-8 (é takes two) with a lone LF, so
    // 200,000 rows give 1,600,000 bytes, with no title line.
    QCOMPARE(copied.size(), qsizetype(200'000) * 8);
    QVERIFY(copied.startsWith("caf\xC3\xA9\tx\ncaf"));
    QCOMPARE(data->text().left(6), QStringLiteral("caf\u00E9\tx"));
}

void JobsTest::stopsLargeCopy()
{
    StartWithRows(1 << 20);
    // A known clipboard text shows whether the stopped copy changed it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    TriggerOnly("acCopy");
    window_->findChild<QToolButton*>(QStringLiteral("btCancelLoad"))->click();
    WaitForJobs();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(Status(), QStringLiteral("Copying stopped; the clipboard is unchanged."));
}

void JobsTest::refusesCopyBeyondFreeMemory()
{
    StartWithRows(1 << 20);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Keeps the real memory query so it can be put back.
    const auto source = quorbel::AvailableMemory();
    quorbel::AvailableMemory() = [] { return std::optional<std::uint64_t>(1'000'000); };
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    Trigger("acCopy");
    // Restored before any check, since a failing QCOMPARE returns at once and would leave the fake
    // query for later tests.
    quorbel::AvailableMemory() = source;
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.back().text,
             QStringLiteral("Copying the selection needs about 4 MB of memory, but only 1 MB are free. "
                            "File > Save result writes the table without that."));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

// The empty table has nowhere to keep text: no editor opens, no paste
// lands, and the status bar says why.
void JobsTest::takesNoTextIntoEmptyTable()
{
    Start();
    Type("typed");
    QVERIFY(!Grid()->findChild<QLineEdit*>());
    QCOMPARE(Status(), QStringLiteral("Load files first: the empty table keeps no text."));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // Cleared so that the next check proves the paste wrote the message anew.
    window_->statusBar()->clearMessage();
    Trigger("acPaste");
    QCOMPARE(Status(), QStringLiteral("Load files first: the empty table keeps no text."));
    // The empty table still shows one row holding one empty cell.
    QCOMPARE(Row(0), QStringList{QString()});
    QVERIFY(!window_->isWindowModified());
}

void JobsTest::loadsNameThatIsNotUtf8()
{
    Start();
    // The byte 0xFF cannot appear in UTF-8, so the name has no exact QString form.
    const QByteArray name = QFile::encodeName(folder_->path()) + "/bad\xFF.txt";
    QFile file(QFile::decodeName(name));
    // The raw open gets the name's bytes unchanged from the encoded path.
    const int fd = open(name.constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    QVERIFY(write(fd, "V\r\nread\r\n", 9) == 9);
    close(fd);
    // The bytes are handed to the window as they are, never through a QString.
    window_->LoadFilesLater({name.toStdString()});
    QTRY_COMPARE(FirstColumn(), QStringList{"read"});
    QVERIFY(dialogs_->boxes.empty());
}

QTEST_MAIN(JobsTest)
#include "tst_jobs.moc"
