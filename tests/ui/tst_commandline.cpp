#include "ChildProcess.h"

#include <QByteArrayList>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// quorbel [QT-OPTION...] [--] [FILE...], run as a child: Qt takes its own
// options, with their values, and never sees a file. A stand-in program
// that prints the files in place of opening the window shows which files
// the window would get.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void givesFilesToWindow_data();
    void givesFilesToWindow();
    void answersBeforeWindow_data();
    void answersBeforeWindow();
    void keepsQtFromFilesAfterDashes();

private:
    TChildRun Run(const char* program, const QByteArrayList& arguments, bool qtPlatformSet = false,
                  std::chrono::milliseconds timeLimit = std::chrono::minutes(1)) const;

    std::unique_ptr<QTemporaryDir> folder_;
};

namespace {

const QByteArray kUsage = "Usage: quorbel [QT-OPTION...] [--] [FILE...]\n";

// The parent's environment, less whatever would let Qt find a platform
// without being told on the command line.
std::vector<std::string> EnvironmentWithoutPlatform(bool qtPlatformSet)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const QByteArray entry(*variable);
        if (!entry.startsWith("QT_QPA_PLATFORM=") && !entry.startsWith("DISPLAY=")
            && !entry.startsWith("WAYLAND_DISPLAY="))
            environment.push_back(*variable);
    }
    if (qtPlatformSet)
        environment.push_back("QT_QPA_PLATFORM=offscreen");
    return environment;
}

}  // namespace

void CommandLineTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

TChildRun CommandLineTest::Run(const char* program, const QByteArrayList& arguments, bool qtPlatformSet,
                               std::chrono::milliseconds timeLimit) const
{
    std::vector<std::string> bytes;
    for (const QByteArray& argument : arguments)
        bytes.push_back(argument.toStdString());
    return RunChild(program, bytes, EnvironmentWithoutPlatform(qtPlatformSet), folder_->path().toStdString(),
                    timeLimit);
}

// Names are given relative to the folder the program runs in.
void CommandLineTest::givesFilesToWindow_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArrayList>("files");
    QTest::newRow("files") << QByteArrayList{"-platform", "offscreen", "a.txt", "sub/b.txt", "/abs/c.txt"}
                           << QByteArrayList{"a.txt", "sub/b.txt", "/abs/c.txt"};
    QTest::newRow("Qt's options and values among files")
        << QByteArrayList{"a.txt", "-platform", "offscreen", "-style", "fusion", "b.txt", "-reverse", "c.txt"}
        << QByteArrayList{"a.txt", "b.txt", "c.txt"};
    QTest::newRow("Qt's options spelt otherwise")
        << QByteArrayList{"--platform", "offscreen", "-style=fusion", "a.txt"} << QByteArrayList{"a.txt"};
    QTest::newRow("after --, names only")
        << QByteArrayList{"-platform", "offscreen", "a.txt", "--", "-reverse", "-platform", "nowhere", "--", "-h"}
        << QByteArrayList{"a.txt", "-reverse", "-platform", "nowhere", "--", "-h"};
    QTest::newRow("-- and nothing after") << QByteArrayList{"-platform", "offscreen", "--"} << QByteArrayList{};
    QTest::newRow("names that are not UTF-8")
        << QByteArrayList{"-platform", "offscreen", "bad\xFF.txt", "--", "\xC3", "/tmp/M\xE4rz"}
        << QByteArrayList{"bad\xFF.txt", "\xC3", "/tmp/M\xE4rz"};
}

void CommandLineTest::givesFilesToWindow()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArrayList, files);
    // The child's current folder as the system gives it, whatever links lie
    // on the way there.
    const QByteArray folder = QFileInfo(folder_->path()).canonicalFilePath().toUtf8();
    QByteArray expected;
    for (const QByteArray& file : files)
        expected += (file.startsWith('/') ? file : folder + '/' + file) + '\0';
    const TChildRun run = Run(PRINT_FILE_ARGUMENTS, arguments);
    QCOMPARE(run.status, 0);
    QCOMPARE(QByteArray::fromStdString(run.out), expected);
}

// The built program: help and refusals end before the window opens.
void CommandLineTest::answersBeforeWindow_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("--help, with no display") << QByteArrayList{"--help"} << 0 << kUsage << QByteArray();
    QTest::newRow("-h among files") << QByteArrayList{"a.txt", "-h", "b.txt"} << 0 << kUsage << QByteArray();
    QTest::newRow("unknown option") << QByteArrayList{"-platform", "offscreen", "a.txt", "--bogus"} << 2 << QByteArray()
                                    << "quorbel: unknown option --bogus\n\n" + kUsage;
    QTest::newRow("- alone") << QByteArrayList{"-platform", "offscreen", "-"} << 2 << QByteArray()
                             << "quorbel: unknown option -\n\n" + kUsage;
    QTest::newRow("-- is no value for Qt's option")
        << QByteArrayList{"-platform", "offscreen", "-style", "--", "a.txt"} << 2 << QByteArray()
        << "quorbel: unknown option -style\n\n" + kUsage;
}

void CommandLineTest::answersBeforeWindow()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const TChildRun run = Run(QUORBEL, arguments);
    QCOMPARE(run.status, status);
    QVERIFY(QByteArray::fromStdString(run.out).startsWith(out));
    // Qt may warn about its surroundings first.
    QVERIFY2(QByteArray::fromStdString(run.err).endsWith(err), run.err.c_str());
}

// Files named like Qt's options once made Qt abort: "Could not find the Qt
// platform plugin "nowhere"". The window waits for its about window to be
// closed, so running is as far as this can see.
void CommandLineTest::keepsQtFromFilesAfterDashes()
{
    const TChildRun run = Run(QUORBEL, {"--", "-platform", "nowhere"}, true, std::chrono::seconds(3));
    QVERIFY2(!run.ended, run.err.c_str());
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
