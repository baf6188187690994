// Makes the README's pictures of the windows: the program grabs its own
// widgets, with a few sample tables loaded. The folder to write to is the
// first argument.
#include "ScriptedDialogs.h"
#include "windows/uQuorbelMainForm.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

QString WriteSample(const QTemporaryDir& folder, const QString& name, const QByteArray& text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    // The pictures' loads belong in no one's recent files or settings.
    const QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QApplication application(argc, argv);
    if (argc != 2)
        qFatal("usage: grab_windows FOLDER");
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        qFatal("cannot make %s", argv[1]);
    bool saved = true;
    CloseAboutWhenShown(
        [&](TfrmQuorbelAbout& about) { saved &= about.grab().save(out.filePath(QStringLiteral("about-window.png"))); });
    auto dialogs = std::make_unique<TScriptedDialogs>();
    const QTemporaryDir samples;
    dialogs->files.push_back({
        WriteSample(samples, QStringLiteral("station-a.txt"),
                    "Date\tTemp\tSal\r\n2024-05-01\t12.4\t34.1\r\n2024-05-02\t12.9\t34.0\r\n"),
        WriteSample(samples, QStringLiteral("station-b.txt"),
                    "date\tSal\tO2\tpH\r\n2024-05-01\t33.8\t7.9\t8.1\r\n2024-05-02\t33.7\t8.0\t8.1\r\n"
                    "2024-05-03\t33.9\t8.2\t8.0\r\n"),
        WriteSample(samples, QStringLiteral("station-c.txt"), "Date\tTemp \tO2\r\n2024-05-01\t11.8\t8.3\r\n"),
    });
    TfrmQuorbelMainForm window(std::move(dialogs));
    window.show();
    window.findChild<QAction*>(QStringLiteral("acLoadVeri"))->trigger();
    // The load runs as a job, whose end comes as an event.
    while (window.Working()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    saved &= window.grab().save(out.filePath(QStringLiteral("main-window.png")));
    window.findChild<QAction*>(QStringLiteral("acColumnSources"))->trigger();
    auto* sources = window.findChild<QDialog*>(QStringLiteral("frmColumnSources"));
    saved &= sources && sources->grab().save(out.filePath(QStringLiteral("column-sources.png")));
    return saved ? 0 : 1;
}
