/*
 * Runs table-driven checks of the free text functions: how cell bytes show, how typed text is
 * stored, how the error box is titled and worded, and how text typed into the open dialog becomes
 * names and paths. Each _data function lists the cases that the slot of the same name runs one at
 * a time through QFETCH. Bytes that are not valid UTF-8 show through code page 1252, one character
 * per byte, and the round-trip checks hold storing to the same table.
 */
#include "cells/ByteText.h"
#include "desktop/TypedFileNames.h"
#include "messages/ErrorBoxText.h"
#include "text/Utf8.h"

#include <QTest>

// How bytes show on screen, how typed text goes back into a cell, how the
// error box words its title and text, and which files a text typed into the
// open dialog names.
class TextsTest : public QObject {
    Q_OBJECT

private slots:
    void showsBytes_data();
    void showsBytes();
    void storesTypedText_data();
    void storesTypedText();
    void givesEveryByteBackAsItShows();
    void escapesEveryByteThatShowsAsNothing();
    void titlesErrorBoxAfterProgramFile_data();
    void titlesErrorBoxAfterProgramFile();
    void endsErrorTextAsSentence_data();
    void endsErrorTextAsSentence();
    void readsTypedFileNames_data();
    void readsTypedFileNames();
    void placesTypedFileNames_data();
    void placesTypedFileNames();
};

void TextsTest::showsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ascii") << QByteArray("Temp 12.5") << QStringLiteral("Temp 12.5") << true;
    QTest::newRow("utf-8") << QByteArray("M\xC3\xBCller") << QStringLiteral("M\u00FCller") << true;
    // A lone 0xFC is not UTF-8, so the whole cell shows through the code page.
    QTest::newRow("latin-1") << QByteArray("M\xFCller") << QStringLiteral("M\u00FCller") << false;
    // 0x80, 0x93 and 0x94 show as the euro sign and curly quotes, not as control characters.
    QTest::newRow("code page 1252") << QByteArray("5 \x80 \x93q\x94") << QStringLiteral("5 \u20AC \u201Cq\u201D")
                                    << false;
    // 0x81 has no character in the code page and shows as U+0081.
    QTest::newRow("byte the code page leaves out") << QByteArray("\x81") << QStringLiteral("\u0081") << false;
    // A lead byte with nothing after it is invalid, so it shows as Ã and not as a replacement
    // mark.
    QTest::newRow("cut utf-8 sequence") << QByteArray("\xC3") << QStringLiteral("\u00C3") << false;
    QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBFName") << QStringLiteral("\uFEFFName") << true;
    // An empty cell counts as UTF-8.
    QTest::newRow("empty") << QByteArray() << QString() << true;
}

void TextsTest::showsBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, utf8);
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    QCOMPARE(TextOfBytes(view), shown);
    QCOMPARE(quorbel::IsUtf8(view), utf8);
    // Whichever way the bytes decode, no replacement character ever appears.
    QVERIFY(!TextOfBytes(view).contains(QChar::ReplacementCharacter));
}

void TextsTest::storesTypedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("codePage");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("utf-8 cell") << QStringLiteral("M\u00FCller") << false << QByteArray("M\xC3\xBCller");
    QTest::newRow("code page cell") << QStringLiteral("M\u00FCller") << true << QByteArray("M\xFCller");
    // The euro sign has the code page byte 0x80.
    QTest::newRow("euro sign, code page cell") << QStringLiteral("5 \u20AC") << true << QByteArray("5 \x80");
    QTest::newRow("euro sign, utf-8 cell") << QStringLiteral("5 \u20AC") << false << QByteArray("5 \xE2\x82\xAC");
    // ∑ has no code page byte, so the whole text, "5 " included, is stored as UTF-8 even in a code
    // page cell.
    QTest::newRow("beyond the code page") << QStringLiteral("5 \u2211") << true << QByteArray("5 \xE2\x88\x91");
}

void TextsTest::storesTypedText()
{
    QFETCH(QString, text);
    QFETCH(bool, codePage);
    QFETCH(QByteArray, stored);
    QCOMPARE(QByteArray::fromStdString(BytesOfText(text, codePage)), stored);
}

// A cell that is not UTF-8 and is typed back as it shows keeps its bytes.
void TextsTest::givesEveryByteBackAsItShows()
{
    // An "x" followed by one byte from 0x80 up is never valid UTF-8, so the cell always shows
    // through the code page, and typing it back must give the same two bytes, the undefined ones
    // included.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string cell{'x', static_cast<char>(byte)};
        QCOMPARE(BytesOfText(TextOfBytes(cell), true), cell);
    }
}

// Wherever it stands in a cell, a byte shows escaped exactly when its
// character would show as nothing: an ASCII control, or in the code page
// one of the five bytes it leaves out or the soft hyphen.
void TextsTest::escapesEveryByteThatShowsAsNothing()
{
    const auto escaped = [](int byte) {
        return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90
            || byte == 0x9D || byte == 0xAD;
    };
    for (int byte = 0; byte <= 0xFF; ++byte) {
        // For example, 0x0A becomes "\x0A": four characters.
        const QString escape =
            QStringLiteral("\\x") + QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        // Every other byte is 'a', one character each, so the escape starts at the text position
        // equal to the byte's offset.
        for (std::size_t at = 0; at < 17; ++at) {
            std::string cell(17, 'a');
            cell[at] = static_cast<char>(byte);
            const TShownText shown = ShownText(cell);
            const QString context = QStringLiteral("byte %1 at %2").arg(byte, 2, 16).arg(at);
            if (escaped(byte)) {
                QVERIFY2((shown.escapes == TTextRanges{{qsizetype(at), 4}}), qPrintable(context));
                QVERIFY2(shown.text.mid(qsizetype(at), 4) == escape, qPrintable(context));
            } else {
                QVERIFY2(shown.escapes.isEmpty(), qPrintable(context));
                QVERIFY2(shown.text == TextOfBytes(cell), qPrintable(context));
            }
        }
    }
}

void TextsTest::titlesErrorBoxAfterProgramFile_data()
{
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("title");
    // The title is the file name up to its first dot, capitalised: QUORBEL.EXE gives Quorbel and
    // my.prog.bin gives My.
    QTest::newRow("installed") << QStringLiteral("/usr/bin/quorbel") << QStringLiteral("Quorbel");
    QTest::newRow("upper case with extension") << QStringLiteral("QUORBEL.EXE") << QStringLiteral("Quorbel");
    QTest::newRow("up to the first dot") << QStringLiteral("/opt/my.prog.bin") << QStringLiteral("My");
}

void TextsTest::titlesErrorBoxAfterProgramFile()
{
    QFETCH(QString, programFile);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(programFile), title);
}

void TextsTest::endsErrorTextAsSentence_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    // A message that ends in a letter gains a full stop.
    QTest::newRow("open error") << QByteArray(
        "Datei /t/a.txt kann nicht ge\xC3\xB6"
        "ffnet werden. No such file or directory")
                                << QStringLiteral(
                                       "Datei /t/a.txt kann nicht ge\u00F6ffnet werden. No such file or directory.");
    // A closing bracket at the end gets no full stop.
    QTest::newRow("closing bracket") << QByteArray(
        "Listenindex \xC3\xBC"
        "berschreitet das Maximum (0)")
                                     << QStringLiteral("Listenindex \u00FCberschreitet das Maximum (0)");
    QTest::newRow("full stop") << QByteArray("Done.") << QStringLiteral("Done.");
    QTest::newRow("dash, below the dot") << QByteArray("a-") << QStringLiteral("a-");
    // ß at the end counts as a letter too.
    QTest::newRow("umlaut at the end") << QByteArray("Gr\xC3\xB6\xC3\x9F") << QStringLiteral("Gr\u00F6\u00DF.");
    // Only the file name's 0xE4 is not UTF-8; the ö still decodes and only the stray byte reads
    // \xE4.
    QTest::newRow("file name in Latin-1")
        << QByteArray(
               "Datei /t/M\xE4rz.txt kann nicht ge\xC3\xB6"
               "ffnet werden. Permission denied")
        << QStringLiteral("Datei /t/M\\xE4rz.txt kann nicht ge\u00F6ffnet werden. Permission denied.");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TextsTest::endsErrorTextAsSentence()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(std::string_view(message.constData(), std::size_t(message.size()))), text);
}

void TextsTest::readsTypedFileNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // Unquoted text is one name, blanks inside it included, trimmed at its ends.
    QTest::newRow("one name with blanks") << "my table.txt" << QStringList{"my table.txt"};
    QTest::newRow("blanks around it") << "  a.txt " << QStringList{"a.txt"};
    QTest::newRow("quoted, blanks kept") << R"("a.txt" " b.txt")" << QStringList{"a.txt", " b.txt"};
    // Unquoted text between quoted names is a name of its own.
    QTest::newRow("text between quoted names") << R"("a.txt" b.txt "c.txt")" << QStringList{"a.txt", "b.txt", "c.txt"};
    QTest::newRow("text before and after") << R"(a.txt "b.txt" c.txt)" << QStringList{"a.txt", "b.txt", "c.txt"};
    // An unclosed quote takes the rest as a name.
    QTest::newRow("quote left open") << R"("a.txt" "b.t)" << QStringList{"a.txt", "b.t"};
    // Empty quotes name nothing.
    QTest::newRow("empty quotes") << R"("" "a.txt")" << QStringList{"a.txt"};
    QTest::newRow("blanks only") << "   " << QStringList{};
}

void TextsTest::readsTypedFileNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(TypedFileNames(text), names);
}

void TextsTest::placesTypedFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("relative") << "a.txt"
                              << "/nowhere/data/a.txt";
    // A relative name is joined to the folder, with ".." kept as written.
    QTest::newRow("into another folder") << "../b/a.txt"
                                         << "/nowhere/data/../b/a.txt";
    QTest::newRow("absolute") << "/tmp/a.txt"
                              << "/tmp/a.txt";
    // Only "~/" stands for the home folder; "~" followed by anything else stays part of the name.
    QTest::newRow("home folder") << "~/a.txt" << QDir::homePath() + "/a.txt";
    QTest::newRow("tilde starts a name") << "~a.txt"
                                         << "/nowhere/data/~a.txt";
}

void TextsTest::placesTypedFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    // The folder is only a name here, and the expected paths show it joined as text.
    QCOMPARE(TypedFilePath(name, QDir(QStringLiteral("/nowhere/data"))), path);
}

QTEST_GUILESS_MAIN(TextsTest)
#include "tst_texts.moc"
