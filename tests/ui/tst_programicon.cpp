#include "ScriptedDialogs.h"
#include "uQuorbelMainForm.h"

#include <QTest>

// The main window's icon carries the picture drawn for each size the desktop
// asks for, so no title bar or switcher shows a scaled one.
class ProgramIconTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void offersPictureDrawnForSize_data();
    void offersPictureDrawnForSize();

private:
    QIcon icon_;
};

void ProgramIconTest::initTestCase()
{
    CloseAboutWhenShown();
    TfrmQuorbelMainForm window;
    icon_ = window.windowIcon();
}

void ProgramIconTest::offersPictureDrawnForSize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

void ProgramIconTest::offersPictureDrawnForSize()
{
    QFETCH(int, size);
    QVERIFY(icon_.availableSizes().contains(QSize(size, size)));
    const QImage drawn(QStringLiteral(":/icons/quorbel-%1.png").arg(size));
    QCOMPARE(drawn.size(), QSize(size, size));
    const QImage offered = icon_.pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(offered.convertToFormat(QImage::Format_ARGB32), drawn.convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(ProgramIconTest)
#include "tst_programicon.moc"
