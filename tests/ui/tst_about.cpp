/*
 * Builds the about window directly, with no parent, and checks it by its pixels, widget properties
 * and synthetic events. The label checks are one table-driven test over placesLabels_data. The
 * contact tests catch the opened URL by making this object's open slot the desktop handler for the
 * contact page's scheme, and they check the override cursor that entering the label sets. The
 * lifetime test holds the window in a QPointer to see it delete itself.
 */
#include "desktop/ProgramNotice.h"
#include "windows/ufrmQuorbelAbout.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The about window on its own: its tiles, texts, link and lifetime.
class AboutTest : public QObject {
    Q_OBJECT

public slots:
    // QDesktopServices calls this by its name as the URL handler, so it has to stay a public slot.
    void open(const QUrl& url) { opened_ << url; }

private slots:
    void tilesBackgroundFromTopLeft();
    void placesLabels_data();
    void placesLabels();
    void showsHandOverContactLink();
    void opensContactPageOnClick();
    void closesWithOkAndIsDestroyed_data();
    void closesWithOkAndIsDestroyed();

private:
    // The URLs handed to open, in order.
    QList<QUrl> opened_;
};

void AboutTest::tilesBackgroundFromTopLeft()
{
    TfrmQuorbelAbout about(nullptr);
    QCOMPARE(about.size(), QSize(361, 376));
    // A dialog's border from the window manager: no minimise or maximise.
    QCOMPARE(about.windowType(), Qt::Dialog);
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // With every child hidden, the grab shows only the window's own background.
    for (QWidget* child : about.findChildren<QWidget*>())
        child->hide();
    const QImage shown = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage tile = QImage(QStringLiteral(":/tAboutBk.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(tile.size(), QSize(239, 241));
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Tiling starts at the top left: with a tile of 239 by 241, pixel (250, 10) must equal
            // the tile's pixel (11, 10).
            if (shown.pixel(x, y) != tile.pixel(x % 239, y % 241))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is not its tile's").arg(x).arg(y)));
        }
    }
}

void AboutTest::placesLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("underlined");
    // Trailing spaces are part of the expected texts.
    QTest::newRow("name") << "lbProgramName" << QPoint(8, 0) << "Spreadsheet Quorbel " << QColor(0, 255, 0) << 32
                          << false;
    QTest::newRow("version") << "lbProgramVersion" << QPoint(144, 24) << "v0.9.0.3 " << QColor(Qt::white) << 16
                             << false;
    QTest::newRow("description")
        << "Label3" << QPoint(4, 48)
        << "The 'Spreadsheet Quorbel' programme combines two or more tab separated ASCII spreadsheet. While "
           "merging  it considers the names of the column, given in the first row. Thus columns with identical "
           "captions in the files are displayed in the same column and not confused with columns from other "
           "files bearing different sortings."
        << QColor(Qt::white) << 16 << false;
    // The terms label is expected empty, yet still red.
    QTest::newRow("terms") << "Label4" << QPoint(4, 216) << "" << QColor(255, 0, 0) << 16 << false;
    QTest::newRow("contact") << "lbContactInfo" << QPoint(40, 320) << kAuthorNotice << QColor(Qt::white) << 16 << true;
}

void AboutTest::placesLabels()
{
    QFETCH(QString, name);
    QFETCH(QPoint, place);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(int, pixelSize);
    QFETCH(bool, underlined);
    TfrmQuorbelAbout about(nullptr);
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("Spreadsheet Quorbel "));
    const auto* label = about.findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->pos(), place);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    // Every label is bold and paints no background of its own, so the tiles show through.
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().underline(), underlined);
    QVERIFY(!label->autoFillBackground());
}

void AboutTest::showsHandOverContactLink()
{
    TfrmQuorbelAbout about(nullptr);
    about.show();
    auto* link = about.findChild<QLabel*>(QStringLiteral("lbContactInfo"));
    // Local, scene and global positions of a point just inside the label; entering sets the hand
    // cursor, and Leave must pop it so no override is left.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(link, &enter);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QVERIFY(!QGuiApplication::overrideCursor());

    // Gone while the pointer is on the link: the cursor is restored all the same.
    {
        TfrmQuorbelAbout other(nullptr);
        other.show();
        // This window is destroyed at the end of the block with the pointer still inside and no
        // Leave sent.
        QApplication::sendEvent(other.findChild<QLabel*>(QStringLiteral("lbContactInfo")), &enter);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void AboutTest::opensContactPageOnClick()
{
    // Unset again before the comparison, since a failing QCOMPARE returns at once and would leave
    // the handler set for later tests.
    QDesktopServices::setUrlHandler(kContactPage.scheme(), this, "open");
    TfrmQuorbelAbout about(nullptr);
    about.show();
    // A click in the label's middle should open the contact page exactly once.
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("lbContactInfo")), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(kContactPage.scheme());
    QCOMPARE(opened_, QList<QUrl>{kContactPage});
}

void AboutTest::closesWithOkAndIsDestroyed_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("OK by Enter") << true;
    QTest::newRow("title bar's close button") << false;
}

void AboutTest::closesWithOkAndIsDestroyed()
{
    QFETCH(bool, byButton);
    // QPointer turns null when the object is deleted; with no parent, only the window's own
    // deletion after closing can do that.
    QPointer<TfrmQuorbelAbout> about = new TfrmQuorbelAbout(nullptr);
    about->show();
    // OK has the focus once shown, which is why Return on the focused widget presses it.
    QCOMPARE(about->focusWidget(), about->findChild<QPushButton*>(QStringLiteral("Button1")));
    if (byButton)
        QTest::keyClick(about->focusWidget(), Qt::Key_Return);
    else
        about->close();
    // QTRY_VERIFY handles events while retrying, so a deletion posted for later still counts.
    QTRY_VERIFY(about.isNull());
}

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
