/*
 * Drives the main window's grid with keys, clicks and the clipboard, then saves and compares the
 * written bytes. Each test starts the window, loads a small tab-separated file written into the
 * test folder, gives the grid the focus and types. A save path is queued in dialogs_->files before
 * the save action is triggered, because the scripted save dialog answers from that queue. Cells
 * are checked both while the editor is open and after it closes.
 */
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

// Typing into a cell of the grid, and what a save then writes.
class CellEditTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void editsCell_data();
    void editsCell();
    void storesEditInEncodingShown_data();
    void storesEditInEncodingShown();
    void neverPutsBreaksIntoCell();
    void editsLongCellsWholeAndRefusesHugeOnes_data();
    void editsLongCellsWholeAndRefusesHugeOnes();
};

// Each row pairs a key string with the resulting first cell, which was loaded as "old". F2, Enter
// or a click on the current cell appends to "old". A printable key or Backspace replaces it.
// Delete on the grid empties it without opening an editor.
void CellEditTest::editsCell_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cell");
    QTest::newRow("printable key replaces") << "xy"
                                            << "xy";
    QTest::newRow("Backspace replaces") << "<Backspace>z"
                                        << "z";
    QTest::newRow("F2 keeps") << "<F2>z"
                              << "oldz";
    QTest::newRow("Enter keeps") << "<Enter>z"
                                 << "oldz";
    QTest::newRow("click on current cell keeps") << "<Click>z"
                                                 << "oldz";
    QTest::newRow("Delete empties without editing") << "<Delete>"
                                                    << "";
    // F2 leaves the cursor at the end and Home moves it to the start, so Delete takes the "o" and
    // leaves "ld".
    QTest::newRow("Delete in the editor takes a character") << "<F2><Home><Delete>"
                                                            << "ld";
    QTest::newRow("Esc keeps what was typed") << "xy<Esc>"
                                              << "xy";
    QTest::newRow("Enter ends editing") << "x<Enter>"
                                        << "x";
}

void CellEditTest::editsCell()
{
    QFETCH(QString, keys);
    QFETCH(QString, cell);
    Start();
    Load({WriteFile("table.txt", "A\tB\r\nold\t2\r\n")});
    Grid()->setFocus();
    Type(keys);
    // Taken at every keystroke, before editing ends.
    QCOMPARE(Row(0).front(), cell);
    Type(QStringLiteral("<Esc>"));
    // The editor may be hidden rather than deleted at once, so either state counts as closed, and
    // QTRY_VERIFY waits for the event loop to get there.
    QTRY_VERIFY(!Grid()->findChild<QLineEdit*>() || !Grid()->findChild<QLineEdit*>()->isVisible());
    QCOMPARE(Row(0).front(), cell);

    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    // The title line and the second column come back unchanged, with CRLF line ends as loaded, and
    // only the first cell differs.
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), "A\tB\r\n" + cell.toUtf8() + "\t2\r\n");
}

// The loaded bytes and the appended ä share one encoding: two bytes for UTF-8, and the single byte
// 0xE4 for Latin-1 and code page 1252 alike.
void CellEditTest::storesEditInEncodingShown_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("UTF-8") << QByteArray("M\xC3\xBCller") << QStringLiteral("M\u00FCller") << false
                           << QByteArray("M\xC3\xBCller\xC3\xA4");
    QTest::newRow("Latin-1") << QByteArray("M\xFCller") << QStringLiteral("M\u00FCller") << false
                             << QByteArray("M\xFCller\xE4");
    QTest::newRow("code page 1252") << QByteArray("5 \x80") << QStringLiteral("5 \u20AC") << false
                                    << QByteArray("5 \x80\xE4");
    QTest::newRow("UTF-8, pasted") << QByteArray("M\xC3\xBCller") << QStringLiteral("M\u00FCller") << true
                                   << QByteArray("M\xC3\xBCller\xC3\xA4");
    QTest::newRow("Latin-1, pasted") << QByteArray("M\xFCller") << QStringLiteral("M\u00FCller") << true
                                     << QByteArray("M\xFCller\xE4");
    QTest::newRow("code page 1252, pasted")
        << QByteArray("5 \x80") << QStringLiteral("5 \u20AC") << true << QByteArray("5 \x80\xE4");
}

// Typed or pasted, a cell's new text takes the encoding the cell showed in.
void CellEditTest::storesEditInEncodingShown()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QString, shown);
    QFETCH(bool, pasted);
    QFETCH(QByteArray, saved);
    Start();
    Load({WriteFile("table.txt", "Name\r\n" + loaded + "\r\n")});
    // The loaded cell must already show as decoded text, or the saved bytes below would not show
    // which encoding was kept.
    QCOMPARE(Row(0).front(), shown);
    Grid()->setFocus();
    if (pasted) {
        // The clipboard holds the whole cell plus ä, so pasting over the cell gives the same text
        // as typing ä at its end.
        QGuiApplication::clipboard()->setText(Row(0).front() + QStringLiteral("\u00E4"));
        QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
    } else {
        Type(QStringLiteral("<F2>\u00E4<Enter>"));
    }
    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), "Name\r\n" + saved + "\r\n");
}

void CellEditTest::neverPutsBreaksIntoCell()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\r\nold\t2\r\n")});
    Grid()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc"));
    Type(QStringLiteral("<F2>"));
    // The paste goes to the open line editor, not to the grid, so it inserts at the cursor instead
    // of spreading over cells.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    Type(QStringLiteral("<Enter>"));
    const QString cell = Row(0).front();
    QVERIFY2(!cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\r'))
                 && !cell.contains(QLatin1Char('\n')),
             qPrintable(cell));
    // The pasted text follows "old", and its tab must have become one space; what replaced the
    // line break is not pinned down.
    QVERIFY(cell.startsWith(QStringLiteral("olda b")));
}

void CellEditTest::editsLongCellsWholeAndRefusesHugeOnes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("edited");
    // 40000 is above QLineEdit's default maximum length of 32767, so the whole cell only survives
    // if that limit is raised.
    QTest::newRow("longer than a line editor takes by default") << 40000 << "<F2>z" << true;
    // 2 << 20 is 2,097,152 bytes, the figure the status bar message names.
    QTest::newRow("too large, F2") << (2 << 20) << "<F2>z" << false;
    QTest::newRow("too large, typing") << (2 << 20) << "z" << false;
}

void CellEditTest::editsLongCellsWholeAndRefusesHugeOnes()
{
    QFETCH(int, size);
    QFETCH(QString, keys);
    QFETCH(bool, edited);
    const QByteArray cell(size, 'x');
    Start();
    Load({WriteFile("table.txt", "A\tB\r\n" + cell + "\t2\r\n")});
    Grid()->setFocus();
    Type(keys);
    // An editor exists only when editing was allowed; a refused cell opens none.
    QCOMPARE(Grid()->findChild<QLineEdit*>() != nullptr, edited);
    const QString message = window_->statusBar()->currentMessage();
    QCOMPARE(message.isEmpty(), edited);
    if (!edited)
        QCOMPARE(message, QStringLiteral("This cell holds 2,097,152 bytes, too many to edit here."));
    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    // Either way the saved cell keeps all its bytes: unchanged when refused, or with the z after
    // it when edited.
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), "A\tB\r\n" + cell + (edited ? "z" : "") + "\t2\r\n");
}

QTEST_MAIN(CellEditTest)
#include "tst_celledit.moc"
