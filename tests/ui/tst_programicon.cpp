/*
 * Checks that the main window's icon, and the icons of four commands, return exactly the resource
 * pictures drawn for each size and scale. initTestCase builds one window, closing the About window
 * when it shows, and copies these icons into members. The data-driven tests then compare those
 * copies after the window is gone. Images are compared pixel by pixel after both are converted to
 * ARGB32.
 */
#include "ScriptedDialogs.h"
#include "windows/uQuorbelMainForm.h"

#include <QAction>
#include <QTest>

#include <map>

// The main window's icon carries the picture drawn for each size the desktop
// asks for, so no title bar or switcher shows a scaled one.
class ProgramIconTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void offersPictureDrawnForSize_data();
    void offersPictureDrawnForSize();
    void commandsOfferPictureDrawnForScale_data();
    void commandsOfferPictureDrawnForScale();

private:
    QIcon icon_;
    std::map<QString, QIcon> commands_;
};

void ProgramIconTest::initTestCase()
{
    CloseAboutWhenShown();
    TfrmQuorbelMainForm window;
    icon_ = window.windowIcon();
    // The icons are copied out because the window is destroyed when this function returns.
    for (const char* action : {"acLoadVeri", "acSaveVeri", "acClearDataTable", "acAboutScreen"})
        commands_[QLatin1String(action)] = window.findChild<QAction*>(QLatin1String(action))->icon();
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
    // The size must be one the icon holds, and not one it would have to scale to.
    QVERIFY(icon_.availableSizes().contains(QSize(size, size)));
    const QImage drawn(QStringLiteral(":/icons/quorbel-%1.png").arg(size));
    // The resource picture itself must be that size, otherwise the comparison below proves
    // nothing.
    QCOMPARE(drawn.size(), QSize(size, size));
    const QImage offered = icon_.pixmap(QSize(size, size), 1.0).toImage();
    // Both sides are converted to ARGB32 so that only pixels count, not storage format.
    QCOMPARE(offered.convertToFormat(QImage::Format_ARGB32), drawn.convertToFormat(QImage::Format_ARGB32));
}

// The toolbar's 16 pixels at scale factor 2 are 32 drawn ones, not 16
// blown up.
void ProgramIconTest::commandsOfferPictureDrawnForScale_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("image");
    QTest::addColumn<qreal>("scale");
    const std::pair<const char*, const char*> commands[]{
        {"acLoadVeri", "load"}, {"acSaveVeri", "save"}, {"acClearDataTable", "clear"}, {"acAboutScreen", "about"}};
    for (const auto& [action, image] : commands) {
        QTest::addRow("%s at 1", image) << action << QStringLiteral(":/%1.png").arg(image) << 1.0;
        QTest::addRow("%s at 2", image) << action << QStringLiteral(":/%1@2x.png").arg(image) << 2.0;
    }
}

void ProgramIconTest::commandsOfferPictureDrawnForScale()
{
    QFETCH(QString, action);
    QFETCH(QString, image);
    QFETCH(qreal, scale);
    const QImage drawn(image);
    // At scale 2 the drawn picture is 32 by 32, and pixmap(16x16, 2.0) must return exactly its
    // pixels.
    QCOMPARE(drawn.size(), QSize(16, 16) * scale);
    const QImage offered = commands_[action].pixmap(QSize(16, 16), scale).toImage();
    QCOMPARE(offered.convertToFormat(QImage::Format_ARGB32), drawn.convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(ProgramIconTest)
#include "tst_programicon.moc"
