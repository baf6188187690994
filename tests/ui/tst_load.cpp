/*
 * Checks the window's load command: files come from the open dialog or a drop, are read from the
 * end of the list to its start, and are added to the table. Other commands may run between two
 * files, and a load can be stopped, refused for lack of memory, or end in an error box that keeps
 * the files read before. TSlowFile puts a hook on the read system call that slows one named file
 * to a byte per millisecond and notes when its reading begins, so that a timer can stop the load
 * in the middle of that file. Each test starts the window, loads, then compares titles, row
 * labels, rows and the scripted dialogs seen.
 */
#include "FakeMemory.h"
#include "SlowReads.h"
#include "WindowFixture.h"
#include "files/Errors.h"
#include "files/SystemCalls.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

// The load command: the order files are read in, what other commands do
// meanwhile, stopping it, and its errors.
class LoadTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void loadsFilesLastFirst();
    void loadsDroppedFilesLikeLoad();
    void letsCommandsRunBetweenTwoFiles_data();
    void letsCommandsRunBetweenTwoFiles();
    void keepsColumnWidthsWhenLoadAddsRows();
    void stopsLoadKeepingTheFilesBefore_data();
    void stopsLoadKeepingTheFilesBefore();
    void refusesLoadThatNeedsMoreMemoryThanIsFree();
    void showsLoadErrorAndKeepsWhatWasAppended_data();
    void showsLoadErrorAndKeepsWhatWasAppended();
    void readsUtf16AsItsUtf8();
};

namespace {

// Hands out one file's bytes a byte at a time, slowly, and tells when its
// reading has begun: a file that a test can stop the load in.
class TSlowFile {
public:
    // The path and the flag are static, so only one TSlowFile may exist at a time; the destructor
    // puts the real system calls back.
    explicit TSlowFile(const QString& name)
    {
        name_ = name.toStdString();
        begun_ = false;
        // The hook captures nothing and finds its file through the static members.
        quorbel::SystemCalls().read = [](int fd, void* buffer, size_t size) {
            if (IsSlow(fd)) {
                begun_ = true;
                // Reads of the slow file take 1 ms each and one byte, so a 100,000-byte file needs
                // at least 100 s.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                size = 1;
            }
            return quorbel::RealSystemCalls().read(fd, buffer, size);
        };
    }
    ~TSlowFile() { quorbel::SystemCalls() = quorbel::RealSystemCalls(); }
    TSlowFile(const TSlowFile&) = delete;
    TSlowFile& operator=(const TSlowFile&) = delete;

    static bool Begun() { return begun_; }

private:
    // Finds the descriptor's path through its /proc/self/fd link (a Linux path). readlink adds no
    // terminating null, hence the length given to std::string; the name must match the path given
    // to the constructor byte for byte.
    static bool IsSlow(int fd)
    {
        char path[4096];
        const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
        return length > 0 && std::string(path, static_cast<std::size_t>(length)) == name_;
    }

    static inline std::string name_;
    // Atomic because the hook sets it during a read and the GUI thread's timer reads it.
    static inline std::atomic<bool> begun_;
};

}  // namespace

void LoadTest::loadsFilesLastFirst()
{
    Start();
    Load({WriteFile("first.txt", "A\tB\r\n1\t2\r\n"), WriteFile("second.txt", "b\tC\r\n3\t4\r\n5\t6\r\n")});
    QCOMPARE(dialogs_->fileDialogs, std::vector<QString>{"dlgOpenCasys"});
    // second.txt is read first, so its rows come first. Its "b" and first.txt's "B" share one
    // column, titled "B" as the file read last spells it, and A, new to the table, comes last.
    QCOMPARE(Titles(), (QStringList{"B", "C", "A"}));
    QCOMPARE(Labels(), (QStringList{"1", "2", "3"}));
    QCOMPARE(Row(0), (QStringList{"3", "4", ""}));
    QCOMPARE(Row(1), (QStringList{"5", "6", ""}));
    QCOMPARE(Row(2), (QStringList{"2", "", "1"}));
    QVERIFY(Grid()->horizontalHeader()->isVisible());
    QVERIFY(Grid()->verticalHeader()->isVisible());
    // After a load the current cell is the top left one.
    QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(0, 0));
    QVERIFY(window_->statusBar()->currentMessage().isEmpty());
}

void LoadTest::loadsDroppedFilesLikeLoad()
{
    Start();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(WriteFile("first.txt", "A\r\n1\r\n")),
                   QUrl::fromLocalFile(WriteFile("second.txt", "B\r\n2\r\n"))});
    const QPoint centre = window_->rect().center();
    // The window must accept the drag's entry, or the drop would not be delivered.
    QDragEnterEvent enter(centre, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    // QTRY because the drop's load finishes later; last first, as with Load.
    QTRY_COMPARE(Titles(), (QStringList{"B", "A"}));
    QCOMPARE(Row(0), (QStringList{"2", ""}));
}

void LoadTest::letsCommandsRunBetweenTwoFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("firstColumn");
    QTest::addColumn<bool>("visible");
    // A second load follows the first; ending the program stops the load.
    QTest::newRow("load") << "acLoadVeri" << QStringList{"c", "b", "a", "d"} << true;
    QTest::newRow("clear") << "acClearDataTable" << QStringList{"b", "a"} << true;
    QTest::newRow("terminate") << "acTerminateProgram" << QStringList{"c"} << false;
}

// The command runs once the first file read, the last of the list, is in the table.
void LoadTest::letsCommandsRunBetweenTwoFiles()
{
    QFETCH(QString, command);
    QFETCH(QStringList, firstColumn);
    QFETCH(bool, visible);
    // The second file read comes slowly, so that the command surely runs first.
    const TSlowReads slow;
    Start();
    const QStringList first{WriteFile("a.txt", "V\r\na\r\n"), WriteFile("slow.txt", "V\r\nb\r\n"),
                            WriteFile("c.txt", "V\r\nc\r\n")};
    dialogs_->files = {first, {WriteFile("d.txt", "V\r\nd\r\n")}};
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    // The connection sits in a shared pointer so the lambda can disconnect itself after the first
    // reset, when c is in the table.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(Grid()->model(), &QAbstractItemModel::modelReset, window_.get(), [this, command, once] {
        disconnect(*once);
        // Deferred with a zero timer so the command runs after the reset's own handlers have
        // finished.
        QTimer::singleShot(0, window_.get(), [this, command] { window_->findChild<QAction*>(command)->trigger(); });
    });
    Trigger("acLoadVeri");
    WaitForJobs();
    QCOMPARE(FirstColumn(), firstColumn);
    QCOMPARE(window_->isVisible(), visible);
    QVERIFY(window_->statusBar()->currentMessage().isEmpty());
}

void LoadTest::keepsColumnWidthsWhenLoadAddsRows()
{
    Start();
    Load({WriteFile("first.txt", "A\tB\r\n1\t2\r\n")});
    // Column B is widened by hand before the second load.
    Grid()->horizontalHeader()->resizeSection(1, 150);
    Load({WriteFile("second.txt", "C\r\n3\r\n")});
    QCOMPARE(Titles(), (QStringList{"A", "B", "C"}));
    QCOMPARE(Grid()->horizontalHeader()->sectionSize(1), 150);
    // The new column C gets 90, while B keeps its 150.
    QCOMPARE(Grid()->horizontalHeader()->sectionSize(2), 90);
}

void LoadTest::stopsLoadKeepingTheFilesBefore_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Esc") << false;
    QTest::newRow("cancel button") << true;
}

// Files are read last first: the middle one is being read when the load stops.
void LoadTest::stopsLoadKeepingTheFilesBefore()
{
    QFETCH(bool, byButton);
    Start();
    // 100,000 bytes at one byte a millisecond: the stop surely lands in this file.
    const QString slow = WriteFile("slow.txt", "B\r\n" + QByteArray(100000, 'x') + "\r\n");
    const TSlowFile slowly(slow);
    auto* cancel = window_->findChild<QToolButton*>(QStringLiteral("btCancelLoad"));
    QVERIFY(cancel && !cancel->isVisible());
    bool offered = false;
    auto* stopOnceBegun = new QTimer(window_.get());
    connect(stopOnceBegun, &QTimer::timeout, window_.get(), [&] {
        if (!TSlowFile::Begun())
            return;
        stopOnceBegun->stop();
        // The cancel button must be showing while the load runs.
        offered = cancel->isVisible();
        if (byButton)
            cancel->click();
        else
            QTest::keyClick(window_.get(), Qt::Key_Escape);
    });
    // Polls every 5 ms until the slow file's reading has begun.
    stopOnceBegun->start(5);
    // first.txt is read, slow.txt is stopped midway, and never.txt is never opened.
    Load({WriteFile("never.txt", "C\r\nc\r\n"), slow, WriteFile("first.txt", "A\r\na\r\n")});
    QVERIFY(offered);
    QVERIFY(dialogs_->boxes.empty());
    QCOMPARE(Titles(), QStringList{"A"});
    QCOMPARE(Labels(), QStringList{"1"});
    QVERIFY(!cancel->isVisible());
    QVERIFY(window_->statusBar()->currentMessage().isEmpty());
    // The window goes on as before.
    Load({WriteFile("later.txt", "D\r\nd\r\n")});
    QCOMPARE(Titles(), (QStringList{"A", "D"}));
}

void LoadTest::refusesLoadThatNeedsMoreMemoryThanIsFree()
{
    Start();
    const TAvailableMemoryOf available(1'000'000);
    // large.txt holds about 2,000,000 bytes, the "about 2 MB" of the message; the 1 MB is the
    // 1,000,000 given above.
    Load({WriteFile("small.txt", "A\r\n1\r\n"), WriteFile("large.txt", "B\r\n" + QByteArray(2'000'000, 'x'))});
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().text,
             QStringLiteral("Loading these files needs about 2 MB of memory, but only 1 MB is available."));
    QCOMPARE(dialogs_->boxes.front().icon, QMessageBox::Critical);
    // The load is refused whole: the small file is not kept, and the table shows its one empty
    // row.
    QCOMPARE(Grid()->model()->rowCount(), 1);
    QVERIFY(!Grid()->verticalHeader()->isVisible());
}

void LoadTest::showsLoadErrorAndKeepsWhatWasAppended_data()
{
    QTest::addColumn<QString>("badName");
    QTest::addColumn<QByteArray>("badBytes");
    QTest::addColumn<QString>("text");
    // A null QByteArray means no file is written at all, whereas "empty file" uses a non-null
    // empty array and writes a file of zero bytes.
    QTest::newRow("missing file") << "missing.txt" << QByteArray() << "Datei %1 kann nicht ge\u00F6ffnet werden. %2.";
    QTest::newRow("empty file") << "empty.txt" << QByteArray("")
                                << "File %1: Listenindex \u00FCberschreitet das Maximum (0)";
    QTest::newRow("empty title line") << "untitled.txt" << QByteArray("\r\n1\t2\r\n")
                                      << "File %1: Listenindex \u00FCberschreitet das Maximum (-1)";
    QTest::newRow("only a byte-order mark")
        << "mark.txt" << QByteArray("\xEF\xBB\xBF") << "File %1: Listenindex \u00FCberschreitet das Maximum (0)";
    // 9 bytes: the mark FF FE, A, CR and LF as two-byte units, then a lone "1", half a unit.
    QTest::newRow("UTF-16 cut in half a character")
        << "cut.txt"
        << QByteArray(
               "\xFF\xFE"
               "A\0\r\0\n\0"
               "1",
               9)
        << "File %1: line 2 is not UTF-16, which the byte-order mark at its start promises: the file ends in half a "
           "character (an odd number of bytes)";
}

void LoadTest::showsLoadErrorAndKeepsWhatWasAppended()
{
    QFETCH(QString, badName);
    QFETCH(QByteArray, badBytes);
    QFETCH(QString, text);
    Start();
    // isNull, not isEmpty, tells the missing file from the empty one.
    const QString bad = badBytes.isNull() ? folder_->filePath(badName) : WriteFile(badName, badBytes);
    Load({WriteFile("never.txt", "N\r\nn\r\n"), bad, WriteFile("read.txt", "R\r\nr\r\n")});

    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    const TScriptedDialogs::TBoxSeen& box = dialogs_->boxes.front();
    if (text.contains(QLatin1String("%1")))
        text = text.arg(bad, QString::fromStdString(quorbel::SystemErrorText(ENOENT)));
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, QStringLiteral("Tst_load"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    // read.txt, read first, stays; the error stops the load before never.txt.
    QCOMPARE(Titles(), QStringList{"R"});
    QCOMPARE(Row(0), QStringList{"r"});
    QVERIFY(window_->isVisible());
}

// A spreadsheet's "Unicode Text": UTF-16 with its byte-order mark, in
// either byte order, reads as the same text in UTF-8 would.
void LoadTest::readsUtf16AsItsUtf8()
{
    // Puts the byte-order mark U+FEFF first, then writes each UTF-16 unit high byte first or low
    // byte first; an emoji gives two surrogate units.
    const auto utf16 = [](const QString& text, bool bigEndian) {
        QByteArray bytes;
        for (const QChar unit : QStringLiteral("\uFEFF") + text) {
            const char high = char(unit.unicode() >> 8);
            const char low = char(unit.unicode() & 0xFF);
            bytes += bigEndian ? QByteArray{1, high} + low : QByteArray{1, low} + high;
        }
        return bytes;
    };
    Start();
    Load({WriteFile("le.txt", utf16(QStringLiteral("id\tName\r\n1\tCaf\u00E9\r\n"), false)),
          WriteFile("be.txt", utf16(QStringLiteral("NAME\r\n\U0001F600\r\n"), true)),
          WriteFile("utf8.txt", "ID\tx\r\n9\t8\r\n")});
    QVERIFY(dialogs_->boxes.empty());
    // utf8.txt is read first, then be.txt, then le.txt. Titles that differ only in case share a
    // column, spelled as in the file read last: ID, NAME and id, Name give "id" and "Name".
    QCOMPARE(Titles(), (QStringList{"id", "x", "Name"}));
    QCOMPARE(Row(0), (QStringList{"9", "8", ""}));
    QCOMPARE(Row(1), (QStringList{"", "", "\U0001F600"}));
    QCOMPARE(Row(2), (QStringList{"1", "", "Caf\u00E9"}));
}

QTEST_MAIN(LoadTest)
#include "tst_load.moc"
