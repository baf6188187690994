/*
 * Drives the window's save action, acSaveVeri, through the fixture's scripted dialogs. Each test
 * queues the name the save dialog returns in dialogs_->files, and any answer to the overwrite
 * question in dialogs_->answers, before calling Trigger. It then checks the boxes recorded in
 * dialogs_->boxes and the bytes on disk. Targets are a new name, an existing file, a folder, a
 * FIFO or character device, compressed names, and files written while TFailingCalls makes one
 * system call fail.
 */
#include "CompressedText.h"
#include "FailingCalls.h"
#include "WindowFixture.h"
#include "files/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <string>

// The save command: what it writes, the question before it overwrites, and
// what it does where it cannot write.
class SaveTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void savesTableUnderChosenName();
    void overwritesOnlyOnYes_data();
    void overwritesOnlyOnYes();
    void showsErrorWhenSavingToFolder();
    void savesIntoFifoOrDeviceAfterYes_data();
    void savesIntoFifoOrDeviceAfterYes();
    void keepsOldFileWhenSaveFails_data();
    void keepsOldFileWhenSaveFails();
    void loadsAndSavesCompressedFiles();

private:
    QString StartWithTableAndOldFile();
};

// The window holding a table of one cell, and beside it "old.txt" holding
// "old contents", for a save to go over.
QString SaveTest::StartWithTableAndOldFile()
{
    Start();
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    // The returned path is the save target; tests compare its bytes with "old contents" to tell
    // whether a save replaced it.
    return WriteFile("old.txt", "old contents");
}

void SaveTest::savesTableUnderChosenName()
{
    Start();
    // The empty cell between 1 and 3 must come back as two adjacent tabs, and the CRLF line ends
    // must survive the round trip.
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t\t3\r\nx\ty\tz\r\n")});
    const QString result = folder_->filePath("result");
    dialogs_->files.push_back({result});
    Trigger("acSaveVeri");
    // No box at all: a name that does not exist yet is saved without the overwrite question.
    QVERIFY(dialogs_->boxes.empty());
    // The file dialogs the save opened are recorded by object name; the last one must be the save
    // dialog.
    QCOMPARE(dialogs_->fileDialogs.back(), QStringLiteral("dlgSaveCasys"));
    QCOMPARE(ReadFile(result), QByteArray("A\tB\tC\r\n1\t\t3\r\nx\ty\tz\r\n"));
}

// Each row gives the answer to the overwrite question and whether the file should end up
// overwritten.
void SaveTest::overwritesOnlyOnYes_data() { AddYesNoAnswerRows("overwritten"); }

void SaveTest::overwritesOnlyOnYes()
{
    QFETCH(TAnswer, answer);
    QFETCH(bool, overwritten);
    const QString old = StartWithTableAndOldFile();
    // Dated outside the years a file time could once hold: still asked about.
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(1970, 1, 2), QTime(0, 0)), QFileDevice::FileModificationTime));
    file.close();
    // Choosing the existing file makes the save ask; the queued answer is what that box receives.
    dialogs_->files.push_back({old});
    dialogs_->answers.push_back(answer);
    Trigger("acSaveVeri");

    // Only the question appears: a Yes writes without a further message, and a No returns without
    // one.
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().text, QStringLiteral("File exists! Overwrite?"));
    QCOMPARE(dialogs_->boxes.front().title, QStringLiteral("Warnung"));
    QCOMPARE(ReadFile(old), overwritten ? QByteArray("A\r\n1\r\n") : QByteArray("old contents"));
    // Without QDir::Hidden, this shows that no visible temporary or backup file is left beside the
    // target after either answer.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), (QStringList{"old.txt", "table.txt"}));
}

void SaveTest::showsErrorWhenSavingToFolder()
{
    Start();
    QVERIFY(QDir(folder_->path()).mkdir("folder"));
    dialogs_->files.push_back({folder_->filePath("folder")});
    Trigger("acSaveVeri");
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().icon, QMessageBox::Critical);
    // The program's text is followed by the system's reason in parentheses.
    QCOMPARE(dialogs_->boxes.front().text,
             QStringLiteral("File %1: Dateizugriff verweigert (Is a directory)").arg(folder_->filePath("folder")));
    QVERIFY(QFileInfo(folder_->filePath("folder")).isDir());
}

void SaveTest::savesIntoFifoOrDeviceAfterYes_data()
{
    // False makes a FIFO and true makes a character device.
    QTest::addColumn<bool>("device");
    QTest::newRow("FIFO with a reader") << false;
    QTest::newRow("device that takes all") << true;
}

// Asked about like a file, then written into, and still what it was.
void SaveTest::savesIntoFifoOrDeviceAfterYes()
{
    QFETCH(bool, device);
    if (device && geteuid() != 0)
        QSKIP("making a device needs root");
    Start();
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    const QString target = folder_->filePath("target");
    const QByteArray path = QFile::encodeName(target);
    // The node exists before the save, so it gets the same overwrite question as a regular file.
    QCOMPARE(device ? mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) : mkfifo(path.constData(), 0600), 0);
    // A reader must be open before the save opens the FIFO for writing, or that open blocks or
    // fails. O_NONBLOCK keeps this open from waiting for a writer.
    const int reader = device ? -1 : open(path.constData(), O_RDONLY | O_NONBLOCK);
    dialogs_->files.push_back({target});
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    Trigger("acSaveVeri");
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().text, QStringLiteral("File exists! Overwrite?"));
    struct stat status {};
    // lstat looks at the name itself: if the save had put a new regular file in its place, the
    // type check below would fail.
    QCOMPARE(lstat(path.constData(), &status), 0);
    QVERIFY(device ? S_ISCHR(status.st_mode) : S_ISFIFO(status.st_mode));
    if (!device) {
        char received[64] = {};
        // "A\r\n1\r\n" is 6 bytes: A, CR, LF, 1, CR, LF.
        QCOMPARE(read(reader, received, sizeof received), ssize_t(6));
        QCOMPARE(QByteArray(received), QByteArray("A\r\n1\r\n"));
        close(reader);
    }
}

void SaveTest::keepsOldFileWhenSaveFails_data()
{
    // 4 calls times 5 error numbers give 20 rows, each named by the call's name and the number,
    // such as the Write name followed by the value of EIO.
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("errorNumber");
    for (const auto call : {TFailingCalls::TCall::Open, TFailingCalls::TCall::Write, TFailingCalls::TCall::Fsync,
                            TFailingCalls::TCall::Rename}) {
        for (const int errorNumber : {ENOSPC, EACCES, EIO, EISDIR, EROFS}) {
            const std::string name = TFailingCalls::Name(call) + " " + std::to_string(errorNumber);
            QTest::newRow(name.c_str()) << int(call) << errorNumber;
        }
    }
}

// A disk that fails at any step of a save: the error box tells why, the old
// file stays as it was, nothing is left behind, and the next save works.
void SaveTest::keepsOldFileWhenSaveFails()
{
    QFETCH(int, call);
    QFETCH(int, errorNumber);
    const QString old = StartWithTableAndOldFile();
    dialogs_->files.push_back({old});
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    {
        // The braces end the failing object's life before the retry below, so only this Trigger
        // runs with the injected failure.
        const TFailingCalls failing(TFailingCalls::TCall(call), errorNumber);
        Trigger("acSaveVeri");
    }
    // Two boxes: the overwrite question first, then the error.
    QCOMPARE(dialogs_->boxes.size(), std::size_t(2));
    QCOMPARE(dialogs_->boxes.back().icon, QMessageBox::Critical);
    // The reason comes from TFailingCalls::Message for the error number, and the system text from
    // quorbel::SystemErrorText in parentheses.
    QCOMPARE(dialogs_->boxes.back().text,
             QStringLiteral("File %1: %2 (%3). It is unchanged.")
                 .arg(old, QString::fromStdString(TFailingCalls::Message(errorNumber)),
                      QString::fromStdString(quorbel::SystemErrorText(errorNumber))));
    QCOMPARE(ReadFile(old), QByteArray("old contents"));
    // Hidden is included here, so a hidden temporary file left by the failed save would also show
    // up.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"old.txt", "table.txt"}));

    // The retry runs without injected failures and must replace the old file, showing that the
    // failure left no state blocking later saves.
    dialogs_->files.push_back({old});
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    Trigger("acSaveVeri");
    QCOMPARE(ReadFile(old), QByteArray("A\r\n1\r\n"));
}

QTEST_MAIN(SaveTest)
// Compressed files load as their text; the name typed chooses how the
// result is compressed; a damaged file is refused in a box, naming it.
void SaveTest::loadsAndSavesCompressedFiles()
{
    Start();
    // Converts the compressed std::string into the QByteArray that WriteFile takes.
    const auto packed = [](std::string_view text, TFormat format) {
        const std::string bytes = Compressed(text, format);
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    };
    // The name b.txt gives no hint of zstd, so the load must tell the format from the bytes.
    Load({WriteFile("a.txt.gz", packed("A\tB\n1\t2\n", TFormat::kGzip)),
          WriteFile("b.txt", packed("b\tC\n3\t4\n", TFormat::kZstd))});
    QVERIFY(dialogs_->boxes.empty());
    // The load reads the last name first.
    const std::string merged = "B\tC\tA\r\n3\t4\t\r\n2\t\t1\r\n";
    // Each name's suffix chooses the compression of the saved file.
    for (const QString& name : {QStringLiteral("result.gz"), QStringLiteral("result.zst")}) {
        dialogs_->files.push_back({folder_->filePath(name)});
        Trigger("acSaveVeri");
        QVERIFY(dialogs_->boxes.empty());
        const QByteArray saved = ReadFile(folder_->filePath(name));
        // Decompressed is given only the bytes. A match for both names shows that each save was
        // compressed and holds the merged table.
        QCOMPARE(QByteArray::fromStdString(Decompressed({saved.data(), static_cast<std::size_t>(saved.size())})),
                 QByteArray::fromStdString(merged));
    }
    std::string cut = Compressed("D\n1\n", TFormat::kXz);
    // Dropping the last byte truncates the xz stream.
    cut.pop_back();
    Load({WriteFile("cut.xz", QByteArray(cut.data(), static_cast<qsizetype>(cut.size())))});
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().icon, QMessageBox::Critical);
    // Only the text up to the opening parenthesis is fixed. QVERIFY2 prints the actual text when
    // it does not match.
    QVERIFY2(dialogs_->boxes.front().text.startsWith(
                 QStringLiteral("File %1: the xz data is damaged (").arg(folder_->filePath("cut.xz"))),
             qPrintable(dialogs_->boxes.front().text));
}

#include "tst_save.moc"
