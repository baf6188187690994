#include "HeaderMouse.h"
#include "WindowFixture.h"
#include "cells/ByteText.h"
#include "grid/GridHeader.h"
#include "grid/MergedTableModel.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

// What the grid shows of bytes that have no character to show, how it marks
// titles that nearly match, and that the cell editor gives every cell back
// as it was.
class GridTextTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void escapesWhatWouldShowAsNothing_data();
    void escapesWhatWouldShowAsNothing();
    void drawsEscapesMuted();
    void marksTitlesThatNearlyMatch();
    void editorGivesCellBackUnchanged_data();
    void editorGivesCellBackUnchanged();
};

namespace {

// A text with its escapes in brackets: "5 [\x81]".
QString Bracketed(const QVariant& text, const QVariant& escapes)
{
    QString bracketed = text.toString();
    const TTextRanges ranges = escapes.value<TTextRanges>();
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
        bracketed.insert(range->start + range->length, QLatin1Char(']')).insert(range->start, QLatin1Char('['));
    return bracketed;
}

// The darkest grey of a part of an image: how dark its text is drawn.
int Darkest(const QImage& image, const QRect& part)
{
    int darkest = 255;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// Where a part of an image has ink: pixels at least half as dark as its
// darkest, from the part's top left corner.
QRect InkBounds(const QImage& image, const QRect& part)
{
    const int threshold = (255 + Darkest(image, part)) / 2;
    QRect bounds;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                bounds |= QRect(x - part.left(), y - part.top(), 1, 1);
    return bounds;
}

// How many pixels of a part of an image are near the colour.
int PixelsNear(const QImage& image, const QRect& part, const QColor& colour)
{
    int count = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < 60;
        }
    }
    return count;
}

// A heading's section in its header's own coordinates, less its edges.
QRect SectionInside(const QHeaderView& header, int section)
{
    return QRect(header.sectionViewportPosition(section), 0, header.sectionSize(section), header.height())
        .adjusted(1, 1, -2, -2);
}

}  // namespace

void GridTextTest::escapesWhatWouldShowAsNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the five bytes the code page leaves out")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("[\\x81][\\x8D][\\x8F][\\x90][\\x9D]");
    QTest::newRow("among code page text") << QByteArray("5 \x80 \x81!") << QStringLiteral("5 \u20AC [\\x81]!");
    QTest::newRow("controls in Latin-1") << QByteArray("\x01M\xFC\x7F") << QStringLiteral("[\\x01]M\u00FC[\\x7F]");
    QTest::newRow("soft hyphen in the code page") << QByteArray(
        "a\xAD"
        "b") << QStringLiteral("a[\\xAD]b");
    QTest::newRow("control in UTF-8") << QByteArray(
        "a\x1B"
        "b\xC3\xA4") << QStringLiteral("a[\\x1B]b\u00E4");
    QTest::newRow("UTF-8 control beyond ASCII") << QByteArray("\xC2\x81") << QStringLiteral("[\\xC2\\x81]");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFName") << QStringLiteral("[\\uFEFF]Name");
    QTest::newRow("zero-width space") << QByteArray(
        "a\xE2\x80\x8B"
        "b") << QStringLiteral("a[\\u200B]b");
    QTest::newRow("right-to-left override") << QByteArray(
        "a\xE2\x80\xAE"
        "bc") << QStringLiteral("a[\\u202E]bc");
    QTest::newRow("beyond 16 bits") << QByteArray("\xF3\xA0\x80\x81") << QStringLiteral("[\\U000E0001]");
    QTest::newRow("joiner of an emoji kept")
        << QByteArray("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB") << QStringLiteral("\U0001F469\u200D\U0001F4BB");
    QTest::newRow("no-break space is a blank") << QByteArray(
        "a\xC2\xA0"
        "b") << QStringLiteral("a\u00A0b");
    QTest::newRow("a backslash written is no escape") << QByteArray("\\x81") << QStringLiteral("\\x81");
    QTest::newRow("plain") << QByteArray("Temp 12.5") << QStringLiteral("Temp 12.5");
    QTest::newRow("empty") << QByteArray() << QString();
}

// In the grid's cells and titles alike, through the window's own model;
// the edit role keeps the text itself.
void GridTextTest::escapesWhatWouldShowAsNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    Start();
    // Not first in the file, where a byte-order mark is the file's.
    Load({WriteFile("table.txt", "V\t" + bytes + "T\r\n1\t" + bytes + "\r\n")});
    const QAbstractItemModel* model = Grid()->model();
    const QModelIndex cell = model->index(0, 1);
    QCOMPARE(Bracketed(cell.data(), cell.data(TMergedTableModel::EscapesRole)), shown);
    QCOMPARE(cell.data(Qt::EditRole).toString(), TextOfBytes(bytes.toStdString()));
    QCOMPARE(Bracketed(model->headerData(1, Qt::Horizontal),
                       model->headerData(1, Qt::Horizontal, TMergedTableModel::EscapesRole)),
             shown + "T");
    QCOMPARE(Bracketed(model->index(0, 0).data(), model->index(0, 0).data(TMergedTableModel::EscapesRole)),
             QStringLiteral("1"));
}

// A cell holding the byte 81 and one holding the text "\x81" show the same
// characters, the first lighter; so do two titles.
void GridTextTest::drawsEscapesMuted()
{
    Start();
    Load({WriteFile("table.txt", "\x81\t\\x81\r\n\x81\t\\x81\r\n\x81\t\\x81\r\n")});
    QTableView* grid = Grid();
    const QImage cells = grid->viewport()->grab().toImage();
    // The second row: the first holds the current cell, drawn selected.
    const QRect escaped = grid->visualRect(grid->model()->index(1, 0)).adjusted(1, 1, -2, -2);
    const QRect written = grid->visualRect(grid->model()->index(1, 1)).adjusted(1, 1, -2, -2);
    QVERIFY2(Darkest(cells, written) < 64, qPrintable(QString::number(Darkest(cells, written))));
    QVERIFY2(Darkest(cells, escaped) > 80 && Darkest(cells, escaped) < 180,
             qPrintable(QString::number(Darkest(cells, escaped))));
    // The same characters in the same places: only their colour differs.
    QCOMPARE(InkBounds(cells, escaped), InkBounds(cells, written));

    const QHeaderView* header = grid->horizontalHeader();
    const QImage titles = const_cast<QWidget*>(header->viewport())->grab().toImage();
    QVERIFY(Darkest(titles, SectionInside(*header, 1)) < 64);
    QVERIFY(Darkest(titles, SectionInside(*header, 0)) > 80);
}

// Both titles of a near match carry the mark, worked out again when the
// columns move; the tooltip says which columns and why.
void GridTextTest::marksTitlesThatNearlyMatch()
{
    Start();
    const QString one = WriteFile("one.txt",
                                  "Temp\tSal\tStra\xDF"
                                  "e\r\n1\t2\t3\r\n");
    const QString two = WriteFile("two.txt",
                                  "Temp \tStra\xC3\x9F"
                                  "e\r\n4\t5\r\n");
    Load({one});
    Load({two});
    QCOMPARE(Titles(), (QStringList{"Temp", "Sal", "Stra\u00DFe", "Temp ", "Stra\u00DFe"}));
    const QAbstractItemModel* model = Grid()->model();
    const auto marks = [model] {
        QList<bool> marked;
        for (int column = 0; column < model->columnCount(); ++column)
            marked << model->headerData(column, Qt::Horizontal, TMergedTableModel::NearMatchRole).toBool();
        return marked;
    };
    const auto tip = [model](int column) {
        return model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    };
    QCOMPARE(marks(), (QList<bool>{true, false, true, true, true}));
    const QString blanks = QStringLiteral("Columns 1 \"Temp\" and 4 \"Temp \" differ only by blanks at either end");
    const QString encoding = QStringLiteral(
        "Columns 3 \"Stra\u00DFe\" and 5 \"Stra\u00DFe\" differ only by their encoding, UTF-8 or the code page 1252");
    QCOMPARE(tip(0), one + ": Temp\n" + blanks);
    QCOMPARE(tip(3), two + ": Temp \n" + blanks);
    QCOMPARE(tip(2), one + ": Stra\u00DFe\n" + encoding);
    QCOMPARE(tip(4), two + ": Stra\u00DFe\n" + encoding);
    QCOMPARE(tip(1), one + ": Sal");

    // Drawn: the mark in the highlight colour at the right end of a marked
    // title, none on the others.
    QHeaderView* header = Grid()->horizontalHeader();
    const QColor highlight = header->palette().color(QPalette::Active, QPalette::Highlight);
    const auto drawnMarks = [header, &highlight] {
        const QImage image = header->viewport()->grab().toImage();
        QList<bool> drawn;
        for (int section = 0; section < header->count(); ++section)
            drawn << (PixelsNear(image, SectionInside(*header, section), highlight) > 0);
        return drawn;
    };
    QCOMPARE(drawnMarks(), marks());
    // Left of the mark, the title shows as the others do.
    const QImage image = header->viewport()->grab().toImage();
    const QRect temp = SectionInside(*header, 0);
    QVERIFY(Darkest(image, temp.adjusted(0, 0, -temp.width() / 2, 0)) < 64);

    DragSection(*header, 0, 4);
    QCOMPARE(Titles(), (QStringList{"Sal", "Stra\u00DFe", "Temp ", "Stra\u00DFe", "Temp"}));
    QCOMPARE(marks(), (QList<bool>{false, true, true, true, true}));
    QCOMPARE(tip(4), one + ": Temp\nColumns 3 \"Temp \" and 5 \"Temp\" differ only by blanks at either end");
    QCOMPARE(drawnMarks(), marks());

    Trigger("acClearDataTable");
    Load({one});
    QCOMPARE(marks(), (QList<bool>{false, false, false}));
    QCOMPARE(drawnMarks(), marks());
}

void GridTextTest::editorGivesCellBackUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("keys");
    const QList<std::pair<const char*, QByteArray>> cells{
        {"bytes the code page leaves out", QByteArray("5 \x80 \x81\x8D\x8F\x90\x9D")},
        {"controls in Latin-1", QByteArray("\x01M\xFC\x7F\xAD")},
        {"UTF-8 with a byte-order mark and controls",
         QByteArray("\xEF\xBB\xBF"
                    "a\xC2\x81\x1B\xE2\x80\xAE"
                    "b")},
        {"a backslash written", QByteArray("\\x81")},
    };
    for (const auto& [name, bytes] : cells) {
        QTest::addRow("%s, F2 Enter", name) << bytes << "<F2><Enter>";
        QTest::addRow("%s, click Esc", name) << bytes << "<Click><Esc>";
        QTest::addRow("%s, typed and taken back", name) << bytes << "<F2>z<Backspace><Enter>";
    }
}

// The editor holds the cell's text itself, not its escapes, and what it
// writes back is the cell's bytes.
void GridTextTest::editorGivesCellBackUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, keys);
    const QByteArray file = "A\tB\r\n" + bytes + "\t2\r\n";
    Start();
    Load({WriteFile("table.txt", file)});
    Grid()->setFocus();
    Type(keys.first(keys.indexOf(QLatin1Char('>')) + 1));
    const QPointer<QLineEdit> editor = Grid()->findChild<QLineEdit*>();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->text(), TextOfBytes(bytes.toStdString()));
    Type(keys.mid(keys.indexOf(QLatin1Char('>')) + 1));
    QTRY_VERIFY(!editor || !editor->isVisible());
    QCOMPARE(Grid()->model()->index(0, 0).data(Qt::EditRole).toString(), TextOfBytes(bytes.toStdString()));
    if (!keys.contains(QLatin1Char('z')))
        QVERIFY(!window_->isWindowModified());
    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), file);
}

QTEST_MAIN(GridTextTest)
#include "tst_gridtext.moc"
