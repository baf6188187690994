/*
 * Test base that gives each test function a fresh temporary folder for its files and settings,
 * opens the real main window with scripted dialogs, and reads results back from its summary grid.
 * init and cleanup bracket each test, and Start must run before anything that uses window_ or
 * dialogs_. Load queues names for the next file dialog and triggers the load command. Trigger then
 * waits until the window's jobs are done, so later reads through Grid, Row, Titles or Snapshot see
 * the finished table.
 */
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

namespace {

QStringList HeaderTexts(const QAbstractItemModel& model, Qt::Orientation orientation)
{
    // Columns for the headings along the top, rows for the labels down the side.
    const int count = orientation == Qt::Horizontal ? model.columnCount() : model.rowCount();
    QStringList texts;
    for (int section = 0; section < count; ++section)
        texts << model.headerData(section, orientation).toString();
    return texts;
}

}  // namespace

void TWindowFixture::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    // QVERIFY returns from init when it fails, so the paths below are only set for a folder that
    // exists.
    QVERIFY(folder_->isValid());
    // Each test starts with no recent loads, and leaves the user's own
    // lists alone.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_->filePath(QStringLiteral("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder_->filePath(QStringLiteral("data"))));
}

void TWindowFixture::cleanup()
{
    // The window goes first, while the folder it may have used still exists.
    window_.reset();
    folder_.reset();
}

QString TWindowFixture::WriteFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = folder_->filePath(name);
    QFile file(path);
    // A short write fails as an open failure does; qFatal ends the whole test program.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TWindowFixture::Start()
{
    auto dialogs = std::make_unique<TScriptedDialogs>();
    // A plain pointer is kept before ownership passes to the window; it stays valid only while
    // window_ lives.
    dialogs_ = dialogs.get();
    // Armed before the window is built, so an about window shown modally as it starts is closed
    // with OK.
    CloseAboutWhenShown();
    window_ = std::make_unique<TfrmQuorbelMainForm>(std::move(dialogs));
    window_->show();
    window_->activateWindow();
    // Keys and clicks sent later need the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

// The command's jobs run to their end before the test goes on, as the
// window's commands once did.
void TWindowFixture::Trigger(const char* action)
{
    // The name must be the object name of an existing QAction in the window.
    window_->findChild<QAction*>(QLatin1String(action))->trigger();
    WaitForJobs();
}

// Retries for up to 60 s, handling events between checks, and fails the test if the window is
// still working.
void TWindowFixture::WaitForJobs() { QTRY_VERIFY_WITH_TIMEOUT(!window_->Working(), 60000); }

void TWindowFixture::Load(const QStringList& names)
{
    // ChooseFiles takes the front list, so these names answer the next file dialog the window
    // opens.
    dialogs_->files.push_back(names);
    Trigger("acLoadVeri");
}

QTableView* TWindowFixture::Grid() const { return window_->findChild<QTableView*>(QStringLiteral("sgMergedSummary")); }

QStringList TWindowFixture::Titles() const { return HeaderTexts(*Grid()->model(), Qt::Horizontal); }

QStringList TWindowFixture::Row(int row) const
{
    QStringList cells;
    const QAbstractItemModel* model = Grid()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row, column).data().toString();
    return cells;
}

QStringList TWindowFixture::Labels() const { return HeaderTexts(*Grid()->model(), Qt::Vertical); }

QString TWindowFixture::Snapshot() const
{
    // Titles A and B and one row labelled L with cells 1 and 2 give "A,B|L:1,2".
    QStringList rows{Titles().join(QLatin1Char(','))};
    const QStringList labels = Labels();
    for (int row = 0; row < labels.size(); ++row)
        rows << labels[row] + QLatin1Char(':') + Row(row).join(QLatin1Char(','));
    return rows.join(QLatin1Char('|'));
}

// The cells of a table of the one column "V", top to bottom; none for any
// other table.
QStringList TWindowFixture::FirstColumn() const
{
    QStringList values;
    if (Titles() == QStringList{"V"}) {
        for (int row = 0; row < Grid()->model()->rowCount(); ++row)
            values << Row(row).front();
    }
    return values;
}

// Keys as the user types them into whatever has the focus: plain characters,
// or <Name> for F2, Enter, Esc, Backspace, Delete and a click on the current
// cell.
void TWindowFixture::Type(const QString& keys)
{
    static const QHash<QString, Qt::Key> named{{"F2", Qt::Key_F2},         {"Enter", Qt::Key_Return},
                                               {"Esc", Qt::Key_Escape},    {"Backspace", Qt::Key_Backspace},
                                               {"Delete", Qt::Key_Delete}, {"Home", Qt::Key_Home},
                                               {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
                                               {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down}};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Looked up again for each key, since a key such as F2 or a click can move the focus into
        // an editor.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid();
        if (keys[i] != QLatin1Char('<')) {
            // Any character, also one no key code of the test library names.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(keys[i]));
            QApplication::sendEvent(target, &press);
            continue;
        }
        // The name runs to the next '>', and i moves there so the loop goes on after it.
        const qsizetype end = keys.indexOf(QLatin1Char('>'), i);
        const QString name = keys.mid(i + 1, end - i - 1);
        i = end;
        if (name == QLatin1String("Click")) {
            QTableView* grid = Grid();
            // Clicks the middle of the current cell, then waits until an editor's line edit shows
            // up inside the grid.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
            QTRY_VERIFY(grid->findChild<QLineEdit*>());
        } else {
            // Home and the arrow keys are in the table as well as the keys named above.
            QTest::keyClick(target, named.value(name));
        }
    }
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
