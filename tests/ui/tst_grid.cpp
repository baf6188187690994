#include "HeaderMouse.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

// The grid itself: moving and resizing rows and columns, reaching every row
// of a large table, and where cell texts are drawn.
class GridTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void savesMovedColumnsAndRowsInNewOrder();
    void keysAndScrollBarReachEveryRowOfALargeTable();
    void dragsRowsAnywhereInALargeTable();
    void keepsRowHeightsWithTheirRowsWhileScrolling();
    void keepsTheCurrentCellWhenTheGridGetsShorter_data();
    void keepsTheCurrentCellWhenTheGridGetsShorter();
    void drawsEveryCellTextTwoPixelsIn();

private:
    QString LargeFile(int rows);
};

namespace {

// Where the dark ink of a cell's text begins, from the cell's top left
// corner; the cell's own edges are left out.
QPoint InkOffset(const QImage& image, const QRect& cell)
{
    QPoint first(cell.width(), cell.height());
    const QRect inside = cell.adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                first.setX(std::min(first.x(), x - cell.left()));
                first.setY(std::min(first.y(), y - cell.top()));
            }
        }
    }
    return first;
}

// Where the ink begins of a text drawn 2 pixels in from the top left corner.
QPoint InkTwoPixelsIn(const QFont& font, const QString& text)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect().adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    return InkOffset(image, image.rect());
}

// A heading's section in the coordinates of the grid it belongs to.
QRect SectionRect(const QHeaderView& header, int section)
{
    const int start = header.sectionViewportPosition(section);
    const int size = header.sectionSize(section);
    const QRect inHeader = header.orientation() == Qt::Horizontal ? QRect(start, 0, size, header.height())
                                                                  : QRect(0, start, header.width(), size);
    return inHeader.translated(header.geometry().topLeft());
}

}  // namespace

// Rows "1\t2", "2\t4", ... under the titles N and M.
QString GridTest::LargeFile(int rows)
{
    QByteArray text = "N\tM\r\n";
    for (int row = 1; row <= rows; ++row)
        text += QByteArray::number(row) + '\t' + QByteArray::number(row * 2) + "\r\n";
    return WriteFile("large.txt", text);
}

void GridTest::savesMovedColumnsAndRowsInNewOrder()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    QHeaderView* titles = Grid()->horizontalHeader();
    DragSection(*titles, 0, 2);
    QCOMPARE(Titles(), (QStringList{"B", "C", "A"}));
    QHeaderView* labels = Grid()->verticalHeader();
    DragSection(*labels, 1, 0);
    QCOMPARE(Labels(), (QStringList{"2", "1"}));
    QCOMPARE(Row(0), (QStringList{"5", "6", "4"}));
    // The headings stay in their order; the cells moved.
    QCOMPARE(titles->visualIndex(0), 0);
    QCOMPARE(labels->visualIndex(0), 0);

    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), QByteArray("B\tC\tA\r\n5\t6\t4\r\n2\t3\t1\r\n"));
    // A later load matches its titles at the columns' new places.
    Load({WriteFile("more.txt", "a\tD\r\n7\t8\r\n")});
    QCOMPARE(Titles(), (QStringList{"B", "C", "a", "D"}));
    QCOMPARE(Row(2), (QStringList{"", "", "7", "8"}));
}

// The grid holds a row of its own only for what fits on screen; the scroll
// bar, the keys, the selection and editing still reach the whole table.
void GridTest::keysAndScrollBarReachEveryRowOfALargeTable()
{
    Start();
    Load({LargeFile(100000)});
    QTableView* grid = Grid();
    QAbstractItemModel* model = grid->model();
    QVERIFY(model->rowCount() < 100);
    QScrollBar* bar = grid->verticalScrollBar();
    bar->setValue(bar->maximum());
    const int last = model->rowCount() - 1;
    QCOMPARE(model->headerData(last, Qt::Vertical).toString(), QStringLiteral("100000"));
    QCOMPARE(model->index(last, 1).data().toString(), QStringLiteral("200000"));
    QVERIFY(grid->visualRect(model->index(last, 0)).bottom() < grid->viewport()->height());

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    for (int step = 0; step < 40; ++step)
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(bar->value() > 0);
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("41"));
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), 41);
    QCOMPARE(copied.front(), QStringLiteral("1"));
    QCOMPARE(copied.back(), QStringLiteral("41"));

    // Scrolling leaves the current cell behind, also half out of sight.
    for (int first = 20; first <= 41; ++first) {
        bar->setValue(first);
        QCOMPARE(bar->value(), first);
    }
    // Typing goes to the current cell, however far the view has scrolled from it.
    bar->setValue(60000);
    QVERIFY(!grid->currentIndex().isValid());
    Type(QStringLiteral("x<Enter>"));
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("x"));
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("200000"));
    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    const QList<QByteArray> lines = ReadFile(folder_->filePath("result.txt")).split('\n');
    QCOMPARE(lines.value(41), QByteArray("x\t82\r"));
    QCOMPARE(lines.value(100000), QByteArray("100000\t200000\r"));
}

void GridTest::keepsTheCurrentCellWhenTheGridGetsShorter_data()
{
    QTest::addColumn<bool>("findBar");
    QTest::addColumn<QString>("to");
    QTest::newRow("find bar, last row") << true << "<End>";
    QTest::newRow("find bar, a row near the top") << true << "<Down11>";
    QTest::newRow("window made smaller, last row") << false << "<End>";
}

// What the user types next goes into the cell that was current, and the
// grid shows it.
void GridTest::keepsTheCurrentCellWhenTheGridGetsShorter()
{
    QFETCH(bool, findBar);
    QFETCH(QString, to);
    Start();
    Load({LargeFile(300)});
    QTableView* grid = Grid();
    grid->setFocus();
    if (to == QLatin1String("<End>"))
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    else
        for (int step = 0; step < 11; ++step)
            QTest::keyClick(grid, Qt::Key_Down);
    const QString current = grid->currentIndex().data().toString();
    const int row = grid->model()->headerData(grid->currentIndex().row(), Qt::Vertical).toInt();
    QByteArrayList fields{QByteArray::number(row), QByteArray::number(row * 2)};
    fields[grid->currentIndex().column()] = "x";
    if (findBar) {
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        window_->resize(window_->width(), window_->height() - 100);
    }
    QTRY_COMPARE(grid->currentIndex().data().toString(), current);
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));
    grid->setFocus();
    Type(QStringLiteral("x<Enter>"));
    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    const QList<QByteArray> lines = ReadFile(folder_->filePath("result.txt")).split('\n');
    QCOMPARE(lines.value(row), fields.join('\t') + '\r');
}

void GridTest::dragsRowsAnywhereInALargeTable()
{
    Start();
    Load({LargeFile(100000)});
    QTableView* grid = Grid();
    QHeaderView* labels = grid->verticalHeader();
    grid->verticalScrollBar()->setValue(50000);
    DragSection(*labels, 0, 2);
    QCOMPARE(Labels().mid(0, 4), (QStringList{"50002", "50003", "50001", "50004"}));

    // Held below the grid, the drag scrolls on and the row lands far down.
    grid->verticalScrollBar()->setValue(0);
    QWidget* port = labels->viewport();
    const QPoint start = SectionCentre(*labels, 0);
    const QPoint below(start.x(), port->height() + 200);
    QTest::mousePress(port, Qt::LeftButton, {}, start);
    QMouseEvent away(QEvent::MouseMove, below, port->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &away);
    QTRY_VERIFY(grid->verticalScrollBar()->value() > 100);
    QTest::mouseRelease(port, Qt::LeftButton, {}, below);
    QCOMPARE(Labels().front() == QStringLiteral("1"), false);
    QVERIFY(Labels().contains(QStringLiteral("1")));
    grid->verticalScrollBar()->setValue(0);
    QCOMPARE(Labels().front(), QStringLiteral("2"));
}

void GridTest::keepsRowHeightsWithTheirRowsWhileScrolling()
{
    Start();
    Load({LargeFile(1000)});
    QTableView* grid = Grid();
    QHeaderView* labels = grid->verticalHeader();
    labels->resizeSection(1, 50);
    grid->verticalScrollBar()->setValue(1);
    QCOMPARE(labels->sectionSize(0), 50);
    QCOMPARE(labels->sectionSize(1), 24);
    grid->verticalScrollBar()->setValue(500);
    QCOMPARE(labels->sectionSize(0), 24);
    // A moved row takes its height along.
    grid->verticalScrollBar()->setValue(0);
    DragSection(*labels, 1, 3);
    QCOMPARE(labels->sectionSize(1), 24);
    QCOMPARE(labels->sectionSize(3), 50);
    QCOMPARE(labels->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("2"));
    // A tall row fills the view from where it starts: the grid shows no row past it, and no gap.
    labels->resizeSection(5, grid->viewport()->height());
    QCOMPARE(grid->model()->rowCount(), 6);
    QCOMPARE(labels->sectionSize(5), grid->viewport()->height());
}

// Titles, labels and data alike show their text 2 pixels in from the cell's
// left and top edges, and editing leaves it there; labels once sat lower than
// the data of their row.
void GridTest::drawsEveryCellTextTwoPixelsIn()
{
    Start();
    Load({WriteFile("table.txt", "2\r\n1\r\n2\r\n")});
    // Row 2 shows "2" as its title, its label and its data, none selected.
    const QModelIndex cell = Grid()->model()->index(1, 0);
    const QRect data = Grid()->visualRect(cell).translated(Grid()->viewport()->geometry().topLeft());
    const QPoint twoPixelsIn = InkTwoPixelsIn(Grid()->font(), QStringLiteral("2"));
    const QImage image = Grid()->grab().toImage();
    QCOMPARE(InkOffset(image, data), twoPixelsIn);
    QCOMPARE(InkOffset(image, SectionRect(*Grid()->verticalHeader(), 1)), twoPixelsIn);
    QCOMPARE(InkOffset(image, SectionRect(*Grid()->horizontalHeader(), 0)), twoPixelsIn);

    Grid()->setFocus();
    Grid()->setCurrentIndex(cell);
    Type(QStringLiteral("<F2>"));
    auto* editor = Grid()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // No caret among the ink.
    editor->setReadOnly(true);
    QCOMPARE(InkOffset(Grid()->grab().toImage(), data), twoPixelsIn);
}

QTEST_MAIN(GridTest)
#include "tst_grid.moc"
