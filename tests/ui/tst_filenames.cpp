/*
 * Tests, without a GUI, three routes by which file names pass through as raw bytes: a dropped URI
 * list turned into paths by DroppedFiles, a QString from a file dialog turned back into on-disk
 * bytes by FileSystemName, and a message escaped by ErrorBoxText for an error box. Each test slot
 * has a _data slot that supplies its rows. The test slot fetches a row and compares the result as
 * QByteArray or QString, so any difference in bytes shows. The name-recovery test builds real
 * entries in a temporary folder, because the answer depends on what that folder holds.
 */
#include "TempFolder.h"
#include "desktop/DroppedFiles.h"
#include "desktop/FileSystemName.h"
#include "messages/ErrorBoxText.h"

#include <QByteArrayList>
#include <QFile>
#include <QMimeData>
#include <QTest>

#include <filesystem>

// File names are bytes, whatever their encoding: as they come from a drop or
// a file dialog, and as an error box quotes them.
class FileNamesTest : public QObject {
    Q_OBJECT

private slots:
    void readsDroppedFiles_data();
    void readsDroppedFiles();
    void findsNameBehindDialogText_data();
    void findsNameBehindDialogText();
    void escapesBytesInErrorText_data();
    void escapesBytesInErrorText();
};

// As a file manager hands them over: one URL a line.
void FileNamesTest::readsDroppedFiles_data()
{
    // The raw bytes are set as text/uri-list data, and the expected paths are listed in drop
    // order.
    QTest::addColumn<QByteArray>("uriList");
    QTest::addColumn<QByteArrayList>("files");
    QTest::newRow("byte that is not UTF-8")
        << QByteArray("file:///tmp/bad%FF.txt\r\n") << QByteArrayList{"/tmp/bad\xFF.txt"};
    QTest::newRow("UTF-8, encoded and not")
        << QByteArray("file:///tmp/M%C3%A4rz.txt\r\nfile:///tmp/M\xC3\xA4rz 2.txt\r\n")
        << QByteArrayList{"/tmp/M\xC3\xA4rz.txt", "/tmp/M\xC3\xA4rz 2.txt"};
    // Each escape is undone exactly once: %20 becomes a blank, and %2525 becomes %25, not %.
    QTest::newRow("encoded blank and percent sign")
        << QByteArray("file:///tmp/a%20b%2525.txt") << QByteArrayList{"/tmp/a b%25.txt"};
    QTest::newRow("in the order dragged") << QByteArray("file:///b\r\nfile:///a\r\n") << QByteArrayList{"/b", "/a"};
    // A host part is kept as a leading double slash, not dropped.
    QTest::newRow("with a host") << QByteArray("file://server/share/a.txt") << QByteArrayList{"//server/share/a.txt"};
    // One URL that is not a file URL empties the whole result, not just its own line.
    QTest::newRow("a web page among them")
        << QByteArray("file:///tmp/a.txt\r\nhttps://example.org/b.txt\r\n") << QByteArrayList{};
}

void FileNamesTest::readsDroppedFiles()
{
    QFETCH(QByteArray, uriList);
    QFETCH(QByteArrayList, files);
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    QByteArrayList dropped;
    // DroppedFiles yields std::string bytes, which are copied unchanged into QByteArray so the
    // comparison is byte for byte.
    for (const std::string& file : DroppedFiles(data))
        dropped << QByteArray::fromStdString(file);
    QCOMPARE(dropped, files);
}

// The dialog names a file the way Qt shows the bytes `shown` of its path in
// a folder that holds `entries` (a name ending in "/" is a folder).
void FileNamesTest::findsNameBehindDialogText_data()
{
    // Entries are relative to the temporary folder; a folder must be listed before the files
    // inside it.
    QTest::addColumn<QByteArrayList>("entries");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("file not UTF-8") << QByteArrayList{"bad\xFF.txt"} << QByteArray("bad\xFF.txt")
                                    << QByteArray("bad\xFF.txt");
    QTest::newRow("several such bytes") << QByteArrayList{"b\xFF\xFE\xC3.txt"} << QByteArray("b\xFF\xFE\xC3.txt")
                                        << QByteArray("b\xFF\xFE\xC3.txt");
    QTest::newRow("folder and file not UTF-8") << QByteArrayList{"dir\xFE/", "dir\xFE/a\xFF.txt"}
                                               << QByteArray("dir\xFE/a\xFF.txt") << QByteArray("dir\xFE/a\xFF.txt");
    QTest::newRow("new file in a folder not UTF-8")
        << QByteArrayList{"dir\xFE/"} << QByteArray("dir\xFE/new.txt") << QByteArray("dir\xFE/new.txt");
    QTest::newRow("UTF-8 left as it is") << QByteArrayList{"M\xC3\xA4rz.txt"} << QByteArray("M\xC3\xA4rz.txt")
                                         << QByteArray("M\xC3\xA4rz.txt");
    // Which one the user picked cannot be known, so none is guessed.
    QTest::newRow("two entries show alike")
        << QByteArrayList{"x\xFE", "x\xFF"} << QByteArray("x\xFF") << QByteArray("x\xEF\xBF\xBD");
    // An entry whose name really holds these bytes is chosen over another entry that merely
    // displays alike.
    QTest::newRow("U+FFFD in the name itself")
        << QByteArrayList{"x\xEF\xBF\xBD", "x\xFF"} << QByteArray("x\xEF\xBF\xBD") << QByteArray("x\xEF\xBF\xBD");
    // With no matching entry, the result is the UTF-8 encoding of the dialog text itself.
    QTest::newRow("no such entry") << QByteArrayList{"other\xFF.txt"} << QByteArray("gone\xFF.txt")
                                   << QByteArray("gone\xEF\xBF\xBD.txt");
}

void FileNamesTest::findsNameBehindDialogText()
{
    QFETCH(QByteArrayList, entries);
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, name);
    const TTempFolder folder;
    for (const QByteArray& entry : entries) {
        // The folder is created before any entry inside it is written, which the order of entries
        // guarantees.
        if (entry.endsWith('/'))
            std::filesystem::create_directory(folder.Path(entry.toStdString()));
        else
            folder.Write(entry.toStdString(), "A\r\n");
    }
    // The whole path, including the temporary folder's own prefix, is decoded the way Qt would
    // display it.
    const QString text = QFile::decodeName(QByteArray::fromStdString(folder.Path(shown.toStdString())));
    // The expected value is a full path under the temporary folder, so FileSystemName must keep
    // that prefix intact.
    QCOMPARE(QByteArray::fromStdString(FileSystemName(text)),
             QByteArray::fromStdString(folder.Path(name.toStdString())));
}

// Beside the rules of the sentence in tst_texts: bytes that are not UTF-8,
// and controls, which could hide what a message quotes.
void FileNamesTest::escapesBytesInErrorText_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("escape sequence") << QByteArray("/t/\x1B[8mhidden\x1B[0m.txt")
                                     << QStringLiteral("/t/\\x1B[8mhidden\\x1B[0m.txt.");
    // Control bytes are written as \x plus two uppercase hex digits, so a carriage return shows as
    // \x0D.
    QTest::newRow("line ends, tab, delete")
        << QByteArray("a\rb\nc\td\x7F") << QStringLiteral("a\\x0Db\\x0Ac\\x09d\\x7F.");
    // This control character is valid UTF-8, yet it is still escaped byte by byte.
    QTest::newRow("C1 control sequence introducer") << QByteArray(
        "a\xC2\x9B"
        "2J") << QStringLiteral("a\\xC2\\x9B2J.");
    QTest::newRow("cut sequence before ASCII") << QByteArray("\xC3(") << QStringLiteral("\\xC3(");
    QTest::newRow("cut sequence at the end") << QByteArray("a\xE2\x82") << QStringLiteral("a\\xE2\\x82.");
    // An overlong encoding is rejected and escaped, even though the character it spells is
    // printable.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QStringLiteral("\\xC0\\xAF.");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\\xED\\xA0\\x80.");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\\xF4\\x90\\x80\\x80.");
    // A valid four-byte sequence is not escaped; it passes through as a single code point.
    QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600.");
}

void FileNamesTest::escapesBytesInErrorText()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    // The string_view is given the array's explicit size, so every byte of the row reaches
    // ErrorBoxText.
    QCOMPARE(ErrorBoxText(std::string_view(message.constData(), std::size_t(message.size()))), text);
}

// Only a core application is created, because none of these tests shows a widget.
QTEST_GUILESS_MAIN(FileNamesTest)
#include "tst_filenames.moc"
