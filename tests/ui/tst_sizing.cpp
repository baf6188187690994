#include "WindowFixture.h"

#include <QHash>
#include <QHeaderView>
#include <QTest>
#include <QWindow>

// The sizes of the grid's rows and columns, the title row and the label
// column among them, and how their headings are drawn.
class SizingTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void sizesByDraggingTheLines_data();
    void sizesByDraggingTheLines();
    void clearGivesEveryRowAndColumnItsDefaultSize();
    void drawsHeadingsFlat_data();
    void drawsHeadingsFlat();

private:
    struct TSizes {
        int labelColumn;
        int titleRow;
        int firstColumn;
        int firstRow;
    };
    TSizes Sizes() const;
    void DragLine(const QString& line, int from, int by);
};

namespace {

const QByteArray kTable = "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n";

}  // namespace

SizingTest::TSizes SizingTest::Sizes() const
{
    const QTableView* grid = Grid();
    return {grid->verticalHeader()->width(), grid->horizontalHeader()->height(), grid->columnWidth(0),
            grid->rowHeight(0)};
}

// Presses `from` pixels after the drawn line (the last pixel of the row or
// column it ends), moves the mouse on by `by` and lets go, through the
// window as the user's mouse does. Vertical lines are grabbed in the title
// row, horizontal ones in the label column.
void SizingTest::DragLine(const QString& line, int from, int by)
{
    QTableView* grid = Grid();
    const QRect titles = grid->horizontalHeader()->geometry();
    const QRect labels = grid->verticalHeader()->geometry();
    const bool vertical = line == QLatin1String("label column") || line == QLatin1String("first column");
    int at = 0;
    if (line == QLatin1String("label column"))
        at = labels.right();
    else if (line == QLatin1String("title row"))
        at = titles.bottom();
    else if (line == QLatin1String("first column"))
        at = titles.left() + grid->columnWidth(0) - 1;
    else
        at = labels.top() + grid->rowHeight(0) - 1;
    const QPoint press = vertical ? QPoint(at + from, titles.center().y()) : QPoint(labels.center().x(), at + from);
    const QPoint release = press + (vertical ? QPoint(by, 0) : QPoint(0, by));
    QWindow* window = window_->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, grid->mapTo(window_.get(), press));
    QTest::mouseMove(window, grid->mapTo(window_.get(), (press + release) / 2));
    QTest::mouseMove(window, grid->mapTo(window_.get(), release));
    QTest::mouseRelease(window, Qt::LeftButton, {}, grid->mapTo(window_.get(), release));
}

void SizingTest::sizesByDraggingTheLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("by");
    QTest::addColumn<int>("size");
    // The grab zone is 7 pixels: 2 before the drawn line, the line, 4 after.
    for (const char* line : {"label column", "title row", "first column", "first row"}) {
        const int size = QByteArray(line).endsWith("column") ? 90 : 24;
        QTest::addRow("%s, zone's start", line) << line << -2 << 30 << size + 30;
        QTest::addRow("%s, zone's end", line) << line << 4 << 30 << size + 30;
        QTest::addRow("%s, narrower", line) << line << 0 << -11 << size - 11;
        // To the line before: the header follows the mouse no further.
        QTest::addRow("%s, 2 pixels at least", line) << line << 1 << -size << 2;
        // Short of moving the row or column pressed.
        QTest::addRow("%s, before the zone", line) << line << -3 << 10 << size;
        QTest::addRow("%s, after the zone", line) << line << 5 << 10 << size;
    }
}

// The line right of or below the corner cell sizes the label column or the
// title row as the line after a title or label sizes its column or row; the
// grid's other sizes stay, and the grid is laid out for the new one.
void SizingTest::sizesByDraggingTheLines()
{
    QFETCH(QString, line);
    QFETCH(int, from);
    QFETCH(int, by);
    QFETCH(int, size);
    Start();
    Load({WriteFile("table.txt", kTable)});
    DragLine(line, from, by);

    const TSizes sizes = Sizes();
    QCOMPARE(sizes.labelColumn, line == QLatin1String("label column") ? size : 90);
    QCOMPARE(sizes.titleRow, line == QLatin1String("title row") ? size : 24);
    QCOMPARE(sizes.firstColumn, line == QLatin1String("first column") ? size : 90);
    QCOMPARE(sizes.firstRow, line == QLatin1String("first row") ? size : 24);
    QCOMPARE(Titles(), (QStringList{"A", "B", "C"}));
    QCOMPARE(Labels(), (QStringList{"1", "2"}));
    const QTableView* grid = Grid();
    QCOMPARE(grid->horizontalHeader()->x(), grid->verticalHeader()->geometry().right() + 1);
    QCOMPARE(grid->viewport()->y(), grid->horizontalHeader()->geometry().bottom() + 1);
}

// Widths and heights the user gave go with the table Clear empties: the one
// cell left, and the next load's rows and columns, have the default sizes.
void SizingTest::clearGivesEveryRowAndColumnItsDefaultSize()
{
    Start();
    Load({WriteFile("table.txt", kTable)});
    for (const char* line : {"label column", "title row", "first column", "first row"})
        DragLine(QLatin1String(line), 0, 60);
    QCOMPARE(Sizes().firstColumn, 150);
    Trigger("acClearDataTable");
    QCOMPARE(Grid()->model()->columnCount(), 1);
    QCOMPARE(Grid()->columnWidth(0), 90);
    QCOMPARE(Grid()->rowHeight(0), 24);

    Load({WriteFile("table.txt", kTable)});
    const TSizes sizes = Sizes();
    QCOMPARE(sizes.labelColumn, 90);
    QCOMPARE(sizes.titleRow, 24);
    QCOMPARE(sizes.firstColumn, 90);
    QCOMPARE(sizes.firstRow, 24);
}

void SizingTest::drawsHeadingsFlat_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QPalette::ColorRole>("colour");
    QTest::newRow("top of a title") << "title top" << QPalette::Button;
    QTest::newRow("bottom of a title") << "title bottom" << QPalette::Button;
    QTest::newRow("top of the corner") << "corner top" << QPalette::Button;
    QTest::newRow("bottom of the corner") << "corner bottom" << QPalette::Button;
    QTest::newRow("right of the last title") << "past the titles" << QPalette::Base;
    QTest::newRow("below the last label") << "past the labels" << QPalette::Base;
}

// Headings lie flat on the button colour, the style's gradient would be
// lighter at the top than at the bottom; past the last heading the grid's
// own background shows.
void SizingTest::drawsHeadingsFlat()
{
    QFETCH(QString, where);
    QFETCH(QPalette::ColorRole, colour);
    Start();
    Load({WriteFile("table.txt", kTable)});
    QTableView* grid = Grid();
    const QHeaderView* titles = grid->horizontalHeader();
    const QRect title(titles->x() + grid->columnWidth(0), titles->y(), grid->columnWidth(1), titles->height());
    const QRect corner(grid->verticalHeader()->x(), titles->y(), grid->verticalHeader()->width(), titles->height());
    const QRect labels = grid->verticalHeader()->geometry();
    const QHash<QString, QPoint> points{
        {"title top", {title.center().x(), title.top()}},
        {"title bottom", {title.center().x(), title.bottom() - 1}},
        {"corner top", {corner.center().x(), corner.top()}},
        {"corner bottom", {corner.center().x(), corner.bottom() - 1}},
        {"past the titles", {titles->x() + titles->length() + 10, titles->geometry().center().y()}},
        {"past the labels", {labels.center().x(), labels.top() + grid->verticalHeader()->length() + 10}}};
    const QImage image = grid->grab().toImage();
    QCOMPARE(image.pixelColor(points.value(where)).name(), grid->palette().color(QPalette::Active, colour).name());
}

QTEST_MAIN(SizingTest)
#include "tst_sizing.moc"
