/*
 * Drives TMergedTableModel over a TTableDocument that is filled from small text files written to a
 * temporary folder, and checks both what views are told and what lands in the table. Append
 * numbers the files 1.txt, 2.txt and so on, so Path(n) names the n-th file loaded. init rebuilds
 * the folder, the document and the model before every test. Once a file is loaded, the table's row
 * 0 holds titles and its column 0 holds row labels, so model cell (r, c) is table Cell(c + 1, r +
 * 1), with Cell taking the column first.
 */
#include "document/TableDocument.h"
#include "grid/MergedTableModel.h"
#include "table/TableLoad.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The model over the merged table: its shape as the views learn it, and
// what it writes into the table's cells.
class TableModelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void tellsViewsEveryChangeOfShape();
    void showsFixedRowAndColumnAsHeadings();
    void replacesBreaksInEditedText_data();
    void replacesBreaksInEditedText();
    void movesWholeColumnsAndRows();
    void showsAWindowOfTheRows();
    void showsOnlyTheStartOfHugeCells();
    void namesWhereRowsAndTitlesCameFrom();

private:
    void Append(const QByteArray& text);
    // Must agree with Append, which uses ++files_, so the first file appended is Path(1).
    QString Path(int file) const { return folder_->filePath(QString::number(file) + ".txt"); }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TTableDocument> document_;
    TMergedTableModel* model_ = nullptr;
    int files_ = 0;
};

void TableModelTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    files_ = 0;
    document_ = std::make_unique<TTableDocument>();
    // A fresh model for each test, so one test's signal counts and row window never reach the
    // next.
    model_ = new TMergedTableModel(*document_, document_.get());
}

void TableModelTest::Append(const QByteArray& text)
{
    const QString path = folder_->filePath(QString::number(++files_) + ".txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    quorbel::T2dVariantArrayString block;
    quorbel::GetFileOfList(document_->Table(), path.toStdString(), block, 1, 2);
    document_->Append(std::move(block));
}

void TableModelTest::tellsViewsEveryChangeOfShape()
{
    TMergedTableModel& model = *model_;
    // The tester checks each index and signal the model gives against Qt's model rules, and a
    // breach fails the test through QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy rowsAdded(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy columnsAdded(&model, &QAbstractItemModel::columnsInserted);

    Append("A\tB\r\n1\t2\r\n");
    QCOMPARE(resets.count(), 1);  // the headings became fixed
    // The test expects "b" to join column B, so only C is new: one columnsInserted, and one
    // rowsInserted for both new rows, with no further reset.
    Append("b\tC\r\n3\t4\r\n5\t6\r\n");
    QCOMPARE(resets.count(), 1);
    QCOMPARE(rowsAdded.count(), 1);
    QCOMPARE(columnsAdded.count(), 1);
    // There is one data row from the first file and two from the second; A, B and C are the
    // columns, because titles and labels are headings, not cells.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    document_->Clear();
    QCOMPARE(resets.count(), 2);
    // An empty document shows a single cell without headings, as the next test shows.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 1);
}

void TableModelTest::showsFixedRowAndColumnAsHeadings()
{
    TMergedTableModel& model = *model_;
    // With nothing loaded, the only cell is plain data at table Cell(0, 0).
    QVERIFY(!model.HasTitleRow() && !model.HasLabelColumn());
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("only cell")));
    QCOMPARE(document_->Table().Cell(0, 0), std::string("only cell"));

    Append("Temp\tSal\r\n12\t34\r\n13\t35\r\n");
    QVERIFY(model.HasTitleRow() && model.HasLabelColumn());
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Sal"));
    // The vertical heading of model row 1 is the label "2" of the second data row.
    QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("13"));
    QVERIFY(model.setData(model.index(1, 1), QStringLiteral("36")));
    // Model (1, 1) is table column 2 and table row 2, the row after the title row and the first
    // data row.
    QCOMPARE(document_->Table().Cell(2, 2), std::string("36"));
}

void TableModelTest::replacesBreaksInEditedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    // Each tab, CR and LF becomes one blank, so CR LF gives two blanks, while blanks that were
    // typed stay.
    QTest::newRow("tab") << "a\tb" << QByteArray("a b");
    QTest::newRow("CR LF") << "a\r\nb" << QByteArray("a  b");
    QTest::newRow("lone CR and LF") << "\ra\n" << QByteArray(" a ");
    QTest::newRow("blanks stay") << " a  b " << QByteArray(" a  b ");
}

void TableModelTest::replacesBreaksInEditedText()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    Append("A\r\n1\r\n");
    TMergedTableModel& model = *model_;
    // The text is plain ASCII, so both roles must store the same bytes.
    for (const int role : {int(Qt::EditRole), TMergedTableModel::CodePageRole}) {
        QVERIFY(model.setData(model.index(0, 0), typed, role));
        QCOMPARE(QByteArray::fromStdString(document_->Table().Cell(1, 1)), stored);
    }
}

void TableModelTest::movesWholeColumnsAndRows()
{
    Append("A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n");
    TMergedTableModel& model = *model_;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // As Qt defines moveColumn, the column lands before the destination: A before position 3 in A,
    // B, C gives B, C, A, so A is column 2 and row 1 holds 4 there.
    QVERIFY(model.moveColumn({}, 0, {}, 3));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("A"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("4"));
    // Row "4 5 6" moves first and takes its label 2 along; the table itself changes, so Cell(1,
    // 1), column B of that row, is 5.
    QVERIFY(model.moveRow({}, 1, {}, 0));
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("2"));
    QCOMPARE(document_->Table().Cell(1, 1), std::string("5"));
    QVERIFY(!model.moveColumn({}, 0, {}, 1));  // onto itself
    QVERIFY(!model.moveRow({}, 0, {}, 5));     // past the end
}

// Rows count from the window's first; moves and appends outside the window
// reach it only where they change what it shows.
void TableModelTest::showsAWindowOfTheRows()
{
    QByteArray text = "N\r\n";
    // Ten data rows labelled and valued 1 to 10 under the title N.
    for (int row = 1; row <= 10; ++row)
        text += QByteArray::number(row) + "\r\n";
    Append(text);
    TMergedTableModel& model = *model_;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The window starts at data index 4, the fifth row, and spans three rows (5, 6, 7), while
    // TableRows still counts all ten.
    model.SetRowWindow(4, 3);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.TableRows(), 10);
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("5"));
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("7"));
    QVERIFY(model.setData(model.index(1, 0), QStringLiteral("six")));
    // Window row 1 is data index 5, which is table row 1 + 4 + 1 = 6.
    QCOMPARE(document_->Table().Cell(1, 6), std::string("six"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Data rows 0 and 1 lie before the window's indexes 4 to 6, so nothing it shows changes.
    QVERIFY(model.MoveTableRow(0, 1));
    QCOMPARE(changed.count(), 0);
    // The order 2,1,3,...,10 becomes 2,1,3,4,5,10,6,7,8,9, so the window shows 5,10,6 instead of
    // 5,6,7; one dataChanged spans window rows 1 to 2.
    QVERIFY(model.MoveTableRow(9, 5));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.front().at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.front().at(1).toModelIndex().row(), 2);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("10"));

    // From index 8 only two of the ten rows exist, so the window holds two.
    model.SetRowWindow(8, 5);
    QCOMPARE(model.rowCount(), 2);
    QSignalSpy grown(&model, &TMergedTableModel::tableRowsChanged);
    // Four more rows join column N, and the window grows to the five rows it asked for, indexes 8
    // to 12; index 12 carries label 13.
    Append("N\r\n11\r\n12\r\n13\r\n14\r\n");
    QCOMPARE(grown.count(), 1);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.headerData(4, Qt::Vertical).toString(), QStringLiteral("13"));
}

// Laying out a cell of a gigabyte would take the grid down; what it shows is
// bounded, and a UTF-8 character cut in two is left out, not shown as Latin-1.
// A few megabytes are a thousand times what is shown, which is enough to see
// the cut.
void TableModelTest::showsOnlyTheStartOfHugeCells()
{
    QByteArray title(4 << 20, 'T');
    // The cell is 1 + 2 * 2^21 = 4,194,305 bytes: an "x" followed by two-byte é characters.
    QByteArray cell = "x" + QByteArray("\xC3\xA9").repeated(2 << 20);
    Append(title + "\tB\r\n" + cell + "\t2\r\n");
    TMergedTableModel& model = *model_;
    const QString shown = model.index(0, 0).data().toString();
    // These values imply a 4096-byte bound: the first 4096 bytes are the x, 2047 whole é
    // characters and the lead byte of the next é, and that lead byte is dropped.
    QCOMPARE(shown, QStringLiteral("x") + QString(QChar(0xE9)).repeated(2047));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString(4096, QLatin1Char('T')));
    // SizeRole gives the cell's full byte count, not the shown part.
    QCOMPARE(model.index(0, 0).data(TMergedTableModel::SizeRole).toULongLong(), qulonglong(cell.size()));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("2"));
}

// Row labels name file and line, titles every file's spelling; both follow
// rows and columns that moved, and rows appended later.
void TableModelTest::namesWhereRowsAndTitlesCameFrom()
{
    Append("A\tB\r\n1\t2\r\n3\t4\r\n");
    QByteArray many = "b\tC\r\n";
    for (int row = 0; row < 1203; ++row)
        many += "5\t6\r\n";
    Append(many);
    TMergedTableModel& model = *model_;
    const auto rowTip = [&model](int row) { return model.headerData(row, Qt::Vertical, Qt::ToolTipRole).toString(); };
    const auto titleTip = [&model](int column) {
        return model.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    };
    QCOMPARE(rowTip(1), Path(1) + ", line 3");
    QCOMPARE(rowTip(2), Path(2) + ", line 2");
    document_->MoveRow(document_->Table().RowCount() - 1, 1);
    QCOMPARE(rowTip(0), Path(2) + ", line 1,204");
    QCOMPARE(rowTip(1), Path(1) + ", line 2");

    // Table columns are the labels, A, B and C; moving 2 to 1 gives B, A, C, and a tip lists each
    // file's spelling on its own line in load order.
    document_->MoveColumn(2, 1);
    QCOMPARE(titleTip(0), Path(1) + ": B\n" + Path(2) + ": b");
    QCOMPARE(titleTip(1), Path(1) + ": A");
    QCOMPARE(titleTip(2), Path(2) + ": C");
    // File 3's C joins column C and adds a line to its tip, D becomes column 3, and the moved row
    // keeps naming its source.
    Append("C\tD\r\n7\t8\r\n");
    QCOMPARE(titleTip(2), Path(2) + ": C\n" + Path(3) + ": C");
    QCOMPARE(titleTip(3), Path(3) + ": D");
    QCOMPARE(rowTip(0), Path(2) + ", line 1,204");
}

QTEST_GUILESS_MAIN(TableModelTest)
#include "tst_tablemodel.moc"
