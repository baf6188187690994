// Every window of the program opens wholly on a small screen at the scale
// factors desktops use. The scale factor is fixed once a program starts, so
// the windows open in a child run of this test, one per factor, which
// prints where they went.
#include "ScriptedDialogs.h"
#include "windows/uQuorbelMainForm.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <iostream>
#include <map>

namespace {

// 1024×600 pixels, as small netbooks and some laptops have.
const QByteArray kSmallScreen =
    R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 600, "logicalDpi": 96,)"
    R"( "logicalBaseDpi": 96, "dpr": 1}]})";

void Print(const char* name, const QRect& place)
{
    std::cout << name << ' ' << place.x() << ' ' << place.y() << ' ' << place.width() << ' ' << place.height()
              << std::endl;
}

// The child run: each window's frame as it first shows, and the screen's
// free area, in the scaled pixels the program works in.
int PrintWindows(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTemporaryDir home;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    Print("screen", QGuiApplication::primaryScreen()->availableGeometry());
    CloseAboutWhenShown([](TfrmQuorbelAbout& about) {
        Print("about", about.frameGeometry());
        Print("design", about.geometry());
    });
    auto dialogs = std::make_unique<TScriptedDialogs>();
    dialogs->realFileDialogs = true;
    TfrmQuorbelMainForm window(std::move(dialogs));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    Print("main", window.frameGeometry());
    ActWhenShown<QFileDialog>([](QFileDialog& dialog) {
        Print("open", dialog.frameGeometry());
        dialog.reject();
    });
    window.findChild<QAction*>(QStringLiteral("acLoadVeri"))->trigger();
    window.findChild<QAction*>(QStringLiteral("acColumnSources"))->trigger();
    auto* sources = window.findChild<QDialog*>(QStringLiteral("frmColumnSources"));
    if (!sources || !QTest::qWaitForWindowExposed(sources))
        return 1;
    Print("sources", sources->frameGeometry());
    return 0;
}

// Centred as far as the screen lets it be: where it would stick out, it
// lies against the screen's edge. The title bar is guessed before a window
// first shows, and may be off by some pixels.
bool CentredOn(const QRect& window, const QPoint& centre, const QRect& screen)
{
    constexpr int kFrameGuess = 16;
    const bool across = std::abs(window.center().x() - centre.x()) <= kFrameGuess || window.left() == screen.left()
        || window.right() == screen.right();
    const bool down = std::abs(window.center().y() - centre.y()) <= kFrameGuess || window.top() == screen.top()
        || window.bottom() == screen.bottom();
    return across && down;
}

}  // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void windowsOpenOnSmallScreen_data();
    void windowsOpenOnSmallScreen();
};

void ScreenFitTest::windowsOpenOnSmallScreen_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("aboutShrinks");
    QTest::newRow("1") << "1" << false;
    // 376 pixels and a title bar are more than the 400 there are.
    QTest::newRow("1.5") << "1.5" << true;
    QTest::newRow("2") << "2" << true;
}

void ScreenFitTest::windowsOpenOnSmallScreen()
{
    QFETCH(QString, scale);
    QFETCH(bool, aboutShrinks);
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("screen.json")));
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write(kSmallScreen) == kSmallScreen.size());
    config.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-windows")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    std::map<QString, QRect> placed;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 5)
            placed[QString::fromLatin1(fields[0])] = {fields[1].toInt(), fields[2].toInt(), fields[3].toInt(),
                                                      fields[4].toInt()};
    }
    const QRect screen = placed[QStringLiteral("screen")];
    QCOMPARE(screen.size(), (QSizeF(1024, 600) / scale.toDouble()).toSize());
    for (const char* name : {"about", "main", "open", "sources"}) {
        const QRect window = placed[QLatin1String(name)];
        QVERIFY2(!window.isEmpty(), name);
        QVERIFY2(screen.contains(window),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                .arg(name)
                                .arg(window.x())
                                .arg(window.y())
                                .arg(window.width())
                                .arg(window.height())));
    }
    // The about window keeps its design, shrunk as a whole where it must.
    const QSize design = placed[QStringLiteral("design")].size();
    QCOMPARE(design.width() < 361, aboutShrinks);
    QVERIFY(design.width() <= 361 && std::abs(design.width() * 376 - design.height() * 361) <= 376);
    const QPoint main = placed[QStringLiteral("main")].center();
    QVERIFY(CentredOn(placed[QStringLiteral("about")], screen.center(), screen));
    QVERIFY(CentredOn(placed[QStringLiteral("main")], screen.center(), screen));
    QVERIFY(CentredOn(placed[QStringLiteral("open")], main, screen));
    QVERIFY(CentredOn(placed[QStringLiteral("sources")], main, screen));
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--print-windows") == 0)
        return PrintWindows(argc, argv);
    QApplication application(argc, argv);
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
