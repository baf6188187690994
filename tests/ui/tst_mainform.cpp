/*
 * Drives the real main window through its menus, keys, mouse and file dialogs, and checks the
 * grid, the saved files and the message boxes that result. Each test gets a fresh temporary folder
 * from init, then calls Start, which builds the window around a TScriptedDialogs the test keeps a
 * pointer to. Before a command, the test queues names into that object's files and answers;
 * afterwards it reads what the window asked and showed from its fileDialogs, chosen and boxes.
 * Helpers such as Titles, Labels, Row and Snapshot read the grid's model, and Type, DragSection
 * and ActInOpenDialog send input events the way a user would. Some tests swap system calls or the
 * free-memory figure for the length of one scope, so that reads run slowly or fail.
 */
#include "Errors.h"
#include "FailingCalls.h"
#include "FakeMemory.h"
#include "FileArguments.h"
#include "FileNameField.h"
#include "ProgramNotice.h"
#include "ScriptedDialogs.h"
#include "uQuorbelMainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

// Drives the real main window as its user would, with a script answering
// its dialogs and message boxes.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function; a failed QVERIFY here skips that test.
    void init();
    // Runs after each test, also after a failed one, so no window or folder leaks into the next
    // test.
    void cleanup();

    void startsWithAboutWindowThenEmptyTable();
    void offersEveryCommandInMenuAndToolbar_data();
    void offersEveryCommandInMenuAndToolbar();
    void ordersMenusWithEditBetweenFileAndData();
    void reachesMenuEntriesByAccessKeys_data();
    void reachesMenuEntriesByAccessKeys();
    void setsUpFileDialogs();
    void loadsEveryNameChosenInOpenDialog_data();
    void loadsEveryNameChosenInOpenDialog();

    void loadsFilesLastFirst();
    void loadsDroppedFilesLikeLoad();
    void loadsFilesNamedOnCommandLine();
    void letsCommandsRunBetweenTwoFiles_data();
    void letsCommandsRunBetweenTwoFiles();
    void keepsColumnWidthsWhenLoadAddsRows();
    void stopsLoadKeepingTheFilesBefore_data();
    void stopsLoadKeepingTheFilesBefore();
    void refusesLoadThatNeedsMoreMemoryThanIsFree();
    void showsLoadErrorAndKeepsWhatWasAppended_data();
    void showsLoadErrorAndKeepsWhatWasAppended();
    void changesNothingWhenDialogsAreCancelled();

    void clearsOnlyOnYes_data();
    void clearsOnlyOnYes();
    void savesTableUnderChosenName();
    void overwritesOnlyOnYes_data();
    void overwritesOnlyOnYes();
    void showsErrorWhenSavingToFolder();
    void savesIntoFifoOrDeviceAfterYes_data();
    void savesIntoFifoOrDeviceAfterYes();
    void keepsOldFileWhenSaveFails_data();
    void keepsOldFileWhenSaveFails();

    void editsCell_data();
    void editsCell();
    void storesEditInEncodingShown_data();
    void storesEditInEncodingShown();
    void neverPutsBreaksIntoCell();
    void editsLongCellsWholeAndRefusesHugeOnes_data();
    void editsLongCellsWholeAndRefusesHugeOnes();
    void savesMovedColumnsAndRowsInNewOrder();
    void copiesSelectedRangeAsTabSeparatedText();
    void findsInViewOrderAcrossFilesEditsAndMoves();
    void showsWhichFileFilledWhichColumnAndNearMatches();
    void undoesAndRedoesEveryKindOfChange_data();
    void undoesAndRedoesEveryKindOfChange();
    void pastesOnlyWhatFitsAndSaysHowMuchWasLeftOut_data();
    void pastesOnlyWhatFitsAndSaysHowMuchWasLeftOut();
    void keysAndScrollBarReachEveryRowOfALargeTable();
    void dragsRowsAnywhereInALargeTable();
    void keepsRowHeightsWithTheirRowsWhileScrolling();
    void drawsEveryCellTextTwoPixelsIn();

    void showsAboutWindowAndDestroysIt();
    void terminatesAtOnce();

private:
    // Writes bytes into the test's folder and returns the full path, which is what Load and the
    // dialog script expect.
    QString WriteFile(const QString& name, const QByteArray& bytes) const;
    // Must come before Trigger, Load, Grid or any use of dialogs_, since these all go through
    // window_.
    void Start();
    void Trigger(const char* action);
    void Load(const QStringList& names);
    QTableView* Grid() const;
    QString LargeFile(int rows);
    QStringList Titles() const;
    QStringList Row(int row) const;
    QStringList Labels() const;
    void Type(const QString& keys);
    QStringList FirstColumn() const;
    QString Snapshot() const;

    // Created anew in init and removed in cleanup, after the window has gone.
    std::unique_ptr<QTemporaryDir> folder_;
    // Empty until Start; reset first in cleanup.
    std::unique_ptr<TfrmQuorbelMainForm> window_;
    // Points into the dialogs object that window_ owns, so it is only usable between Start and
    // cleanup.
    TScriptedDialogs* dialogs_ = nullptr;
};

namespace {

// Comparisons against expected file contents go through this helper.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // An unreadable or absent file yields a marker that no test expects, so the check fails
    // visibly instead of matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Middle of a header section in the coordinates of the header's viewport, where its mouse events
// arrive.
QPoint SectionCentre(const QHeaderView& header, int section)
{
    // Along the header, the section's scrolled position plus half its size; across it, half the
    // header's thickness. A horizontal header 24 high whose section starts at 90 and is 90 wide
    // gives (135, 12).
    const int along = header.sectionViewportPosition(section) + header.sectionSize(section) / 2;
    return header.orientation() == Qt::Horizontal ? QPoint(along, header.height() / 2)
                                                  : QPoint(header.width() / 2, along);
}

// Drags a heading the way the mouse does, from one section onto another.
void DragSection(QHeaderView& header, int from, int to)
{
    // Mouse events go to the viewport, because the header handles presses and moves there.
    QWidget* port = header.viewport();
    const QPoint start = SectionCentre(header, from);
    // Past the target's middle, where the header decides to put it there.
    const int past = header.sectionSize(to) / 4 * (to > from ? 1 : -1);
    const QPoint end = SectionCentre(header, to) +
                       (header.orientation() == Qt::Horizontal ? QPoint(past, 0) : QPoint(0, past));
    // The press picks up the section that the drag starts from.
    QTest::mousePress(port, Qt::LeftButton, {}, start);
    // Four moves cover the way in equal parts, the last landing exactly on the end. From x 45 to x
    // 247 the moves reach 95, 146, 196 and 247.
    for (int step = 1; step <= 4; ++step) {
        // Each move carries the left button as held, so the header sees a drag that is still going
        // on.
        QMouseEvent move(QEvent::MouseMove, start + (end - start) * step / 4, port->mapToGlobal(start),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
    }
    // The release at the end point drops the section there.
    QTest::mouseRelease(port, Qt::LeftButton, {}, end);
}

// Where the dark ink of a cell's text begins, from the cell's top left
// corner; the cell's own edges are left out.
QPoint InkOffset(const QImage& image, const QRect& cell)
{
    // Starts at the cell's size, beyond any offset inside it, so a cell without dark pixels
    // returns its own width and height.
    QPoint first(cell.width(), cell.height());
    // One pixel is dropped on every side so that grid lines and header borders on the cell's edges
    // do not count as ink.
    const QRect inside = cell.adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // x and y are minimised apart from each other: the result is the leftmost and the topmost
        // ink, which may come from two different pixels.
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Gray values run 0 to 255; only pixels darker than 96 count, so light antialiasing
            // and backgrounds are left out.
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
    // A white canvas large enough for one character drawn with the grid's font.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The text's box starts 2 pixels right of and below the corner, the offset that the grid's
    // cells are compared with.
    painter.drawText(image.rect().adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    // The whole image acts as the cell; its outer pixel rows and columns hold no ink, since the
    // text starts further in.
    return InkOffset(image, image.rect());
}

// A heading's section in the coordinates of the grid it belongs to.
QRect SectionRect(const QHeaderView& header, int section)
{
    // Section position and size are taken along the header, the header's full thickness across it.
    const int start = header.sectionViewportPosition(section);
    const int size = header.sectionSize(section);
    const QRect inHeader = header.orientation() == Qt::Horizontal ? QRect(start, 0, size, header.height())
                                                                  : QRect(0, start, header.width(), size);
    // The header's own position within the table view moves the rectangle into the view's
    // coordinates, matching an image grabbed from the whole grid.
    return inHeader.translated(header.geometry().topLeft());
}

// A non-native QFileDialog keeps both a list view and a tree view; only the one for the current
// view mode is visible, and that one is returned, or null when neither is.
QAbstractItemView* ShownFileList(const QFileDialog& dialog)
{
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && (view->objectName() == QLatin1String("listView") ||
                                  view->objectName() == QLatin1String("treeView")))
            return view;
    }
    return nullptr;
}

// Counts the entries the dialog shows for its current folder, under the view's root index; 0 while
// no view is visible.
int FileRows(const QFileDialog& dialog)
{
    const QAbstractItemView* view = ShownFileList(dialog);
    return view ? view->model()->rowCount(view->rootIndex()) : 0;
}

// Clicks a file's row in the dialog's list, with Ctrl to add it to the rows
// already selected.
void ClickFile(const QFileDialog& dialog, const QString& name, Qt::KeyboardModifiers modifiers)
{
    // Requires that a file list is shown; the open-dialog script only clicks after the rows have
    // been waited for.
    QAbstractItemView* view = ShownFileList(dialog);
    // Looks for the first row whose shown name equals the given name exactly, starting at row 0
    // under the current folder.
    const QModelIndexList found = view->model()->match(view->model()->index(0, 0, view->rootIndex()),
                                                       Qt::DisplayRole, name, 1, Qt::MatchExactly);
    // On failure this returns from the helper only; the test is already marked as failed and goes
    // on.
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    // A click in the middle of the row's rectangle, with Ctrl when the row is to join the
    // selection.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(found.front()).center());
}

// What a person does in the open dialog: text is typed key by key into the
// file-name field, where a click puts the caret at the end; <Enter> presses
// Enter there; <name> clicks a file's row in the list, <+name> Ctrl-clicks it.
void ActInOpenDialog(QFileDialog& dialog, const QString& steps)
{
    // Every typed step goes into this field.
    QLineEdit* field = FileNameField(dialog);
    // Three alternatives, tried in order: the literal <Enter>, then <name> or <+name> with the
    // plus in group 1 and the name in group 2, then a run of text up to the next '<'. The script
    // <a.txt><+c.txt> "x.txt"<Enter> gives a click, a Ctrl-click, typed text and Enter.
    static const QRegularExpression step(QStringLiteral("<Enter>|<(\\+?)([^>]+)>|[^<]+"));
    for (const QRegularExpressionMatch& match : step.globalMatch(steps)) {
        // Checked first, since the name alternative alone would also read Enter as a file name.
        if (match.captured() == QLatin1String("<Enter>")) {
            QTest::keyClick(field, Qt::Key_Return);
        } else if (match.capturedLength(2) > 0) {
            // A non-empty group 1 means the plus was there, so the row is Ctrl-clicked.
            ClickFile(dialog, match.captured(2), match.capturedLength(1) > 0 ? Qt::ControlModifier : Qt::NoModifier);
        } else {
            // The click happens only while the field lacks focus; once it has the focus, the caret
            // stays where typing left it.
            if (!field->hasFocus())
                QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
            // Keys go one at a time with 5 ms between them, the way typing arrives, rather than as
            // a single burst.
            QTest::keyClicks(field, match.captured(), Qt::NoModifier, 5);
        }
        // Enter may accept the dialog and close it; any steps after that are dropped rather than
        // sent to a hidden dialog.
        if (!dialog.isVisible())
            return;
    }
}

}  // namespace

void MainFormTest::init()
{
    // A fresh folder per test, so files written by one test never show up in another's dialogs or
    // listings.
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void MainFormTest::cleanup()
{
    // The window goes before the folder, so nothing in it is left open on files about to be
    // removed.
    window_.reset();
    folder_.reset();
}

QString MainFormTest::WriteFile(const QString& name, const QByteArray& bytes) const
{
    // Names may hold subfolders, such as data/a.txt, provided the folder already exists.
    const QString path = folder_->filePath(name);
    QFile file(path);
    // Open errors and short writes abort the whole run with qFatal, since no test could go on with
    // a file it believes was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void MainFormTest::Start()
{
    // The window takes ownership of the scripted dialogs; the raw pointer is kept before the move.
    auto dialogs = std::make_unique<TScriptedDialogs>();
    dialogs_ = dialogs.get();
    // Set up before the window is built, because the about window appears while the main window is
    // being constructed.
    CloseAboutWhenShown();
    window_ = std::make_unique<TfrmQuorbelMainForm>(std::move(dialogs));
    window_->show();
    window_->activateWindow();
    // Waits until the window is active, so key events and Alt shortcuts reach it.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void MainFormTest::Trigger(const char* action)
{
    // Looks the command up by its object name and triggers it straight away, so queued dialog
    // answers are used during this call.
    window_->findChild<QAction*>(QLatin1String(action))->trigger();
}

void MainFormTest::Load(const QStringList& names)
{
    // Each entry in files answers one file dialog, in the order they open; an empty list acts as a
    // cancelled dialog.
    dialogs_->files.push_back(names);
    Trigger("acLoadVeri");
}

QTableView* MainFormTest::Grid() const
{
    // The summary grid is found by object name whenever it is needed, rather than kept in a field.
    return window_->findChild<QTableView*>(QStringLiteral("sgMergedSummary"));
}

// Titles come in model column order. Column moves change that order, while the headings' own
// visual order stays put.
QStringList MainFormTest::Titles() const
{
    QStringList titles;
    const QAbstractItemModel* model = Grid()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal).toString();
    return titles;
}

// Cells are given as display strings, model column by model column. For large tables the model
// holds only the rows on screen, so row is counted from the top of the view.
QStringList MainFormTest::Row(int row) const
{
    QStringList cells;
    const QAbstractItemModel* model = Grid()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row, column).data().toString();
    return cells;
}

// Titles, labels and cells, row by row, for comparing whole tables.
QString MainFormTest::Snapshot() const
{
    // Titles first, then one label:cells entry per row, all joined with '|'. The loaded
    // three-column table reads "A,B,C|1:1,2,3|2:4,5,6".
    QStringList rows{Titles().join(QLatin1Char(','))};
    const QStringList labels = Labels();
    for (int row = 0; row < labels.size(); ++row)
        rows << labels[row] + QLatin1Char(':') + Row(row).join(QLatin1Char(','));
    return rows.join(QLatin1Char('|'));
}

// Row labels as the vertical header shows them; moved rows keep their labels, so these show where
// each row ended up.
QStringList MainFormTest::Labels() const
{
    QStringList labels;
    const QAbstractItemModel* model = Grid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        labels << model->headerData(row, Qt::Vertical).toString();
    return labels;
}

// Keys as the user types them into whatever has the focus: plain characters,
// or <Name> for F2, Enter, Esc, Backspace, Delete and a click on the current
// cell.
void MainFormTest::Type(const QString& keys)
{
    // The table also names Home, Right and Down.
    static const QHash<QString, Qt::Key> named{{"F2", Qt::Key_F2},
                                               {"Enter", Qt::Key_Return},
                                               {"Esc", Qt::Key_Escape},
                                               {"Backspace", Qt::Key_Backspace},
                                               {"Delete", Qt::Key_Delete},
                                               {"Home", Qt::Key_Home},
                                               {"Right", Qt::Key_Right},
                                               {"Down", Qt::Key_Down}};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Taken again for every key, because a key that opens an editor moves the focus to it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid();
        if (keys[i] != QLatin1Char('<')) {
            // Any character, also one no key code of the test library names.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(keys[i]));
            // Sent straight to the widget, with no native key mapping in between.
            QApplication::sendEvent(target, &press);
            continue;
        }
        // The name is the text between '<' and the next '>'; "<F2>z" gives F2 and then the plain
        // character z.
        const qsizetype end = keys.indexOf(QLatin1Char('>'), i);
        const QString name = keys.mid(i + 1, end - i - 1);
        // i moves to the '>', so the loop's increment goes on with the character after it.
        i = end;
        // A click on the current cell opens its editor; the wait makes sure the editor exists
        // before the next key.
        if (name == QLatin1String("Click")) {
            QTableView* grid = Grid();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
            // The editor is a line edit created inside the grid.
            QTRY_VERIFY(grid->findChild<QLineEdit*>());
        } else {
            // Named keys go through the test library, which sends press and release.
            QTest::keyClick(target, named.value(name));
        }
    }
}

void MainFormTest::startsWithAboutWindowThenEmptyTable()
{
    // Starts true so that the check below fails if the callback never runs, that is, if no about
    // window came up.
    bool mainWindowShown = true;
    QString titleMeanwhile;
    // The callback runs while the about window is shown, during the main window's construction.
    CloseAboutWhenShown([&](TfrmQuorbelAbout& about) {
        auto* window = qobject_cast<QMainWindow*>(about.parentWidget());
        // The main window must still be hidden at that moment; a missing parent counts as shown,
        // so that case fails too.
        mainWindowShown = !window || window->isVisible();
        titleMeanwhile = window ? window->windowTitle() : QString();
    });
    // Built directly, without Start, to watch what construction alone does.
    TfrmQuorbelMainForm window;
    QVERIFY(!mainWindowShown);
    QCOMPARE(titleMeanwhile, QStringLiteral("Spreadsheet Quorbel  v0.9.0.3  ") + kAuthorNotice);
    // By the end of construction the about window no longer exists.
    QVERIFY(window.findChildren<TfrmQuorbelAbout*>().isEmpty());

    const auto* grid = window.findChild<QTableView*>(QStringLiteral("sgMergedSummary"));
    // An empty table is a single blank cell that can be edited, with both headers hidden.
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->columnCount(), 1);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QString());
    QVERIFY(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(grid->horizontalHeader()->isHidden());
    QVERIFY(grid->verticalHeader()->isHidden());
    // Minimum size, default column width and default row height together fix how the empty window
    // looks.
    QCOMPARE(window.minimumSize(), QSize(180, 180));
    QCOMPARE(grid->horizontalHeader()->defaultSectionSize(), 90);
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 24);
}

void MainFormTest::offersEveryCommandInMenuAndToolbar_data()
{
    // Object name of the QAction.
    QTest::addColumn<QString>("action");
    // Text of the action itself, which differs from the menu entry's text.
    QTest::addColumn<QString>("caption");
    // Menu title, with its access key.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    // Object name of the toolbar button, empty for commands without one.
    QTest::addColumn<QString>("button");
    QTest::newRow("load") << "acLoadVeri" << "LoadVeri" << "&File" << "&Load file(s)" << "btLoad";
    QTest::newRow("save") << "acSaveVeri" << "SaveVeri" << "&File" << "&Save result" << "btSave";
    QTest::newRow("clear") << "acClearDataTable" << "ClearVeriData" << "&Data" << "&Clear data table"
                           << "tbClearTable";
    QTest::newRow("about") << "acAboutScreen" << "About" << "?" << "&About" << "";
    QTest::newRow("terminate") << "acTerminateProgram" << "Terminate program" << "&Program"
                               << "&Terminate program" << "";
}

void MainFormTest::offersEveryCommandInMenuAndToolbar()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(QString, button);
    Start();
    // The command is found by its object name.
    auto* command = window_->findChild<QAction*>(action);
    QVERIFY(command);
    QCOMPARE(command->text(), caption);
    // None of the commands has a keyboard shortcut of its own; they are reached through access
    // keys instead.
    QVERIFY(command->shortcut().isEmpty());
    // Only the terminate command is without an icon.
    QCOMPARE(command->icon().isNull(), action == QLatin1String("acTerminateProgram"));

    QAction* entryAction = nullptr;
    // The menu entry is looked up by its text in the named menu, apart from the action found by
    // name; the spy then shows the two are linked.
    for (QAction* title : window_->menuBar()->actions()) {
        if (title->text() != menu)
            continue;
        for (QAction* candidate : title->menu()->actions()) {
            if (candidate->text() == entry)
                entryAction = candidate;
        }
    }
    QVERIFY(entryAction);
    QSignalSpy triggered(command, &QAction::triggered);
    // A No queued for the clear command's question, so triggering it leaves the table alone; for
    // other commands the answer goes unused.
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Nein")));
    // The about window is modal and would block the trigger until closed.
    if (action == QLatin1String("acAboutScreen"))
        CloseAboutWhenShown();
    entryAction->trigger();
    QCOMPARE(triggered.count(), 1);

    // Commands with a button must have it showing the same action as an icon-only button of 30 by
    // 30 pixels.
    if (!button.isEmpty()) {
        auto* toolButton = window_->findChild<QToolButton*>(button);
        QVERIFY(toolButton);
        QCOMPARE(toolButton->defaultAction(), command);
        QCOMPARE(toolButton->size(), QSize(30, 30));
        QVERIFY(toolButton->toolButtonStyle() == Qt::ToolButtonIconOnly);
    }
}

void MainFormTest::reachesMenuEntriesByAccessKeys_data()
{
    // Letter pressed with Alt to open the menu.
    QTest::addColumn<int>("menuKey");
    // Letter pressed, without modifier, in the open menu.
    QTest::addColumn<int>("entryKey");
    QTest::addColumn<QString>("action");
    // Pairs that share a letter, such as C in the Data and Edit menus, show that each access key
    // only works within its own menu.
    QTest::newRow("Alt+P, T") << int(Qt::Key_P) << int(Qt::Key_T) << "acTerminateProgram";
    QTest::newRow("Alt+F, L") << int(Qt::Key_F) << int(Qt::Key_L) << "acLoadVeri";
    QTest::newRow("Alt+F, S") << int(Qt::Key_F) << int(Qt::Key_S) << "acSaveVeri";
    QTest::newRow("Alt+D, C") << int(Qt::Key_D) << int(Qt::Key_C) << "acClearDataTable";
    QTest::newRow("Alt+E, C") << int(Qt::Key_E) << int(Qt::Key_C) << "acCopy";
    QTest::newRow("Alt+E, P") << int(Qt::Key_E) << int(Qt::Key_P) << "acPaste";
    QTest::newRow("Alt+E, D") << int(Qt::Key_E) << int(Qt::Key_D) << "acDelete";
}

void MainFormTest::ordersMenusWithEditBetweenFileAndData()
{
    Start();
    QStringList menus;
    for (const QAction* title : window_->menuBar()->actions())
        menus << title->text();
    // Menu titles in menu-bar order, with their access keys.
    QCOMPARE(menus, (QStringList{"&Program", "&File", "&Edit", "&Data", "?"}));
}

void MainFormTest::reachesMenuEntriesByAccessKeys()
{
    QFETCH(int, menuKey);
    QFETCH(int, entryKey);
    QFETCH(QString, action);
    Start();
    QSignalSpy triggered(window_->findChild<QAction*>(action), &QAction::triggered);
    // Clear asks first; No keeps it from clearing while its trigger is still counted.
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Nein")));
    // Alt with the letter on the window opens the menu as a popup.
    QTest::keyClick(window_.get(), Qt::Key(menuKey), Qt::AltModifier);
    // The popup opens through the event loop, so the test waits for it.
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(entryKey));
    // The entry's action fires once, possibly after further events.
    QTRY_COMPARE(triggered.count(), 1);
}

void MainFormTest::setsUpFileDialogs()
{
    Start();
    // Both dialogs exist as children of the window from the start, found by object name.
    const auto* open = window_->findChild<QFileDialog*>(QStringLiteral("dlgOpenCasys"));
    QVERIFY(open);
    QCOMPARE(open->nameFilters(), QStringList{QStringLiteral("Text files (*.txt)")});
    // Several existing files may be chosen at once.
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFiles);
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    const auto* save = window_->findChild<QFileDialog*>(QStringLiteral("dlgSaveCasys"));
    QVERIFY(save);
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    // No suffix is added to the name chosen for saving.
    QVERIFY(save->defaultSuffix().isEmpty());
    // The dialog itself does not ask before overwriting; the window asks in a message box of its
    // own.
    QVERIFY(save->testOption(QFileDialog::DontConfirmOverwrite));
    // Non-native dialogs are what let the open-dialog test click and type into the real widgets.
    QVERIFY(open->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(save->testOption(QFileDialog::DontUseNativeDialog));
}

// Every data file in the tests using this helper has the single title V and one value per row,
// read here top to bottom.
QStringList MainFormTest::FirstColumn() const
{
    QStringList values;
    // Any other set of titles gives an empty list, so a table made from the wrong files cannot
    // match.
    if (Titles() == QStringList{"V"}) {
        for (int row = 0; row < Grid()->model()->rowCount(); ++row)
            values << Row(row).front();
    }
    return values;
}

void MainFormTest::loadsEveryNameChosenInOpenDialog_data()
{
    // Keys and clicks for ActInOpenDialog.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("chosen");  // in the data folder
    QTest::addColumn<QStringList>("read");    // the rows of the table, top to bottom
    QTest::addColumn<QString>("error");       // %1 the data folder, %2 the system's reason
    // Both placeholders are filled in by the test.
    const QString missing = QStringLiteral("Datei %1/nothere.txt kann nicht ge\u00F6ffnet werden. %2.");
    // Files are read last first: the missing file, last in the list, is tried first and stops the
    // load, so nothing is read.
    QTest::newRow("missing last") << R"("b.txt" "nothere.txt"<Enter>)" << QStringList{"b.txt", "nothere.txt"}
                                  << QStringList{} << missing;
    // a.txt, last in the list, is read first; then the missing file stops the load.
    QTest::newRow("missing first") << R"("nothere.txt" "a.txt"<Enter>)" << QStringList{"nothere.txt", "a.txt"}
                                   << QStringList{"a"} << missing;
    // The name filter only narrows the listing; a typed name outside it is still loaded.
    QTest::newRow("outside the filter") << R"("notxt.csv" "a.txt"<Enter>)" << QStringList{"notxt.csv", "a.txt"}
                                        << QStringList{"a", "csv"} << QString();
    // A hidden file named in full is loaded as well.
    QTest::newRow("hidden") << R"(".hidden.txt" "a.txt"<Enter>)" << QStringList{".hidden.txt", "a.txt"}
                            << QStringList{"a", "hidden"} << QString();
    // The same name may occur more than once, and each occurrence is read.
    QTest::newRow("repeated apart") << R"("a.txt" "b.txt" "a.txt"<Enter>)"
                                    << QStringList{"a.txt", "b.txt", "a.txt"} << QStringList{"a", "b", "a"}
                                    << QString();
    QTest::newRow("repeated at once") << R"("b.txt" "b.txt"<Enter>)" << QStringList{"b.txt", "b.txt"}
                                      << QStringList{"b", "b"} << QString();
    // %1 becomes the data folder, so full paths are typed.
    QTest::newRow("full paths") << R"("%1/a.txt" "%1/a.txt" "%1/a.txt"<Enter>)"
                                << QStringList{"a.txt", "a.txt", "a.txt"} << QStringList{"a", "a", "a"} << QString();
    // Names clicked in the list and a typed name come together as one choice of three files.
    QTest::newRow("clicked, then typed") << R"(<a.txt><+c.txt> "nothere.txt"<Enter>)"
                                         << QStringList{"a.txt", "c.txt", "nothere.txt"} << QStringList{}
                                         << missing;
    // The empty file, last in the list, is read first; its error stops the load, so f1.txt is not
    // read either.
    QTest::newRow("empty file") << R"("f1.txt" "empty.txt"<Enter>)" << QStringList{"f1.txt", "empty.txt"}
                                << QStringList{} << QStringLiteral("Listenindex \u00FCberschreitet das Maximum (0)");
    // A quote left open still counts; c.txt comes last and is read first.
    QTest::newRow("quote left open") << R"("a.txt" "c.txt<Enter>)" << QStringList{"a.txt", "c.txt"}
                                     << QStringList{"c", "a"} << QString();
    // Enter on a folder name opens that folder; the file typed there is then chosen.
    QTest::newRow("into a folder first") << R"(../sub<Enter>d.txt<Enter>)" << QStringList{"../sub/d.txt"}
                                         << QStringList{"d"} << QString();
}

// Through the real dialog, typed and clicked as a person would, who came to
// the data folder from its parent. The data folder is the fourth row of its
// parent, as empty.txt is of the data folder: the dialog's own selection
// once mixed the two up.
void MainFormTest::loadsEveryNameChosenInOpenDialog()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, read);
    QFETCH(QString, error);
    const QDir parent(folder_->path());
    // Five folders sort as d0, d1, d2, data, sub, so data is the fourth row of the parent folder.
    for (const char* name : {"d0", "d1", "d2", "data", "sub"})
        QVERIFY(parent.mkdir(name));
    const QString data = parent.filePath("data");
    // With empty.txt, these give five entries that match the filter; empty.txt sorts fourth among
    // them.
    for (const char* name : {"a", "b", "c", "f1"})
        WriteFile(QStringLiteral("data/%1.txt").arg(name), QByteArray("V\r\n") + name + "\r\n");
    // Zero bytes, which loading reports as an error.
    WriteFile("data/empty.txt", "");
    // Hidden from the listing by the *.txt filter.
    WriteFile("data/notxt.csv", "V\r\ncsv\r\n");
    // Hidden from the listing by its leading dot.
    WriteFile("data/.hidden.txt", "V\r\nhidden\r\n");
    // Reached through ../sub from the data folder.
    WriteFile("sub/d.txt", "V\r\nd\r\n");
    Start();
    // With this set, the window's real open dialog is shown instead of a scripted answer.
    dialogs_->realFileDialogs = true;
    auto* open = window_->findChild<QFileDialog*>(QStringLiteral("dlgOpenCasys"));
    // The dialog opens in the parent folder, the way a user who came from there would see it.
    open->setDirectory(parent.path());
    // The callback runs once the dialog is on screen, inside the load command below.
    ActWhenShown<QFileDialog>([&](QFileDialog& dialog) {
        // A step that fails leaves the dialog open; the test goes on to fail
        // instead of waiting for a person.
        const auto closeAnyway = qScopeGuard([&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        // The listing fills in through the event loop; five rows mean the parent folder is shown.
        QTRY_COMPARE(FileRows(dialog), 5);
        dialog.setDirectory(data);
        // Five rows again: the data folder's filtered listing has replaced the parent's.
        QTRY_COMPARE(FileRows(dialog), 5);
        // The script is given on a copy, with its %1 replaced by the data folder's path.
        ActInOpenDialog(dialog, QString(steps).replace(QLatin1String("%1"), data));
    });
    // Returns once the dialog has closed and the chosen files have been read.
    Trigger("acLoadVeri");

    QStringList paths;
    for (const QString& name : chosen)
        paths << QDir::cleanPath(data + QLatin1Char('/') + name);
    // The open dialog was used exactly once, with these paths in this order.
    QCOMPARE(dialogs_->chosen, std::vector<QStringList>{paths});
    // Retried, in case reading ends after the trigger returns.
    QTRY_COMPARE(FirstColumn(), read);
    QStringList errors;
    for (const TScriptedDialogs::TBoxSeen& box : dialogs_->boxes)
        errors << box.text;
    // The system's message for a missing file, as the window puts into its error box.
    const QString reason = QString::fromStdString(quorbel::SystemErrorText(ENOENT));
    error.replace(QLatin1String("%1"), data).replace(QLatin1String("%2"), reason);
    QCOMPARE(errors, error.isEmpty() ? QStringList{} : QStringList{error});
    // Its completion list went with the dialog.
    QVERIFY(!FileNameField(*open)->completer()->popup()->isVisible());
}

void MainFormTest::loadsFilesLastFirst()
{
    Start();
    // Two files in a single load, one open dialog.
    Load({WriteFile("first.txt", "A\tB\r\n1\t2\r\n"), WriteFile("second.txt", "b\tC\r\n3\t4\r\n5\t6\r\n")});
    QCOMPARE(dialogs_->fileDialogs, std::vector<QString>{"dlgOpenCasys"});
    // second.txt is read first, so its columns come first; first.txt's B joins its column b, and A
    // is added after C.
    QCOMPARE(Titles(), (QStringList{"B", "C", "A"}));
    // Labels number the rows from 1 in table order.
    QCOMPARE(Labels(), (QStringList{"1", "2", "3"}));
    // The rows of second.txt come first, blank under A, which it has no column for.
    QCOMPARE(Row(0), (QStringList{"3", "4", ""}));
    QCOMPARE(Row(1), (QStringList{"5", "6", ""}));
    // first.txt's single row fills B and A and leaves C blank.
    QCOMPARE(Row(2), (QStringList{"2", "", "1"}));
    // Once data is there, both headers show.
    QVERIFY(Grid()->horizontalHeader()->isVisible());
    QVERIFY(Grid()->verticalHeader()->isVisible());
    // After a load the top left cell is current.
    QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(0, 0));
    // Nothing is left in the status bar once a load has finished.
    QVERIFY(window_->statusBar()->currentMessage().isEmpty());
}

void MainFormTest::loadsDroppedFilesLikeLoad()
{
    Start();
    QMimeData files;
    // Two files dropped in one drag.
    files.setUrls({QUrl::fromLocalFile(WriteFile("first.txt", "A\r\n1\r\n")),
                   QUrl::fromLocalFile(WriteFile("second.txt", "B\r\n2\r\n"))});
    const QPoint centre = window_->rect().center();
    // The drag must be accepted on entering, or no drop would be delivered.
    QDragEnterEvent enter(centre, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    // Retried, in case the drop is handled through the event loop; the later file's column comes
    // first, as with Load.
    QTRY_COMPARE(Titles(), (QStringList{"B", "A"}));
    QCOMPARE(Row(0), (QStringList{"2", ""}));
}

// As the program starts: "quorbel missing.txt first.txt /.../second.txt" from
// the data folder.
void MainFormTest::loadsFilesNamedOnCommandLine()
{
    // Given by its full path on the command line.
    const QString second = WriteFile("second.txt", "V\r\nsecond\r\n");
    // Given by a relative name, which is resolved against the current folder.
    WriteFile("first.txt", "V\r\nfirst\r\n");
    const QString started = QDir::currentPath();
    // Restores the process's current folder when the test ends, also after a failed check.
    const auto goBack = qScopeGuard([&started] { QDir::setCurrent(started); });
    QVERIFY(QDir::setCurrent(folder_->path()));
    Start();
    // The files are loaded after this call returns, through the event loop, the way they are at
    // program start.
    window_->LoadFilesLater(FileArguments({"quorbel", "missing.txt", "first.txt", second}));
    // Waits for the error about missing.txt.
    QTRY_COMPARE(dialogs_->boxes.size(), std::size_t(1));
    // The error names the file by its full path, resolved against the folder that was current.
    QCOMPARE(dialogs_->boxes.front().text, QStringLiteral("Datei %1 kann nicht ge\u00F6ffnet werden. %2.")
                                               .arg(folder_->filePath("missing.txt"),
                                                    QString::fromStdString(quorbel::SystemErrorText(ENOENT))));
    // Read last first: second, then first; missing.txt came first in the list, so its error comes
    // after both.
    QCOMPARE(FirstColumn(), (QStringList{"second", "first"}));
}

void MainFormTest::letsCommandsRunBetweenTwoFiles_data()
{
    // Object name of the command triggered between two files.
    QTest::addColumn<QString>("command");
    // The table's values, top to bottom, once all reading has ended.
    QTest::addColumn<QStringList>("firstColumn");
    // Whether the window is still shown at the end.
    QTest::addColumn<bool>("visible");
    // A second load reads its own list to the end, then the first goes on with its own.
    QTest::newRow("load") << "acLoadVeri" << QStringList{"c", "d", "b", "a"} << true;
    // After c is read, clearing removes it; b and a are read after the clear.
    QTest::newRow("clear") << "acClearDataTable" << QStringList{"b", "a"} << true;
    // The window is hidden, yet c, b and a all end up in the table.
    QTest::newRow("terminate") << "acTerminateProgram" << QStringList{"c", "b", "a"} << false;
}

// The command runs once the first file read, the last of the list, is in the table.
void MainFormTest::letsCommandsRunBetweenTwoFiles()
{
    QFETCH(QString, command);
    QFETCH(QStringList, firstColumn);
    QFETCH(bool, visible);
    Start();
    // a, b and c, so c is read first.
    const QStringList first{WriteFile("a.txt", "V\r\na\r\n"), WriteFile("b.txt", "V\r\nb\r\n"),
                            WriteFile("c.txt", "V\r\nc\r\n")};
    // The first list answers the first load; the second list only comes into use when the command
    // is another load.
    dialogs_->files = {first, {WriteFile("d.txt", "V\r\nd\r\n")}};
    // Answers the clear command's question; unused otherwise.
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    // Shared with the lambda it guards, so that the lambda can disconnect itself.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(Grid()->model(), &QAbstractItemModel::modelReset, window_.get(), [this, command, once] {
        // Only the first model reset, which comes after c, triggers the command.
        disconnect(*once);
        // Deferred to the event loop, so the command runs between two files rather than inside the
        // model's reset.
        QTimer::singleShot(0, window_.get(), [this, command] { Trigger(qPrintable(command)); });
    });
    // Returns only when the whole load, and any load started from within it, has finished.
    Trigger("acLoadVeri");
    QCOMPARE(FirstColumn(), firstColumn);
    QCOMPARE(window_->isVisible(), visible);
    QVERIFY(window_->statusBar()->currentMessage().isEmpty());
}

void MainFormTest::keepsColumnWidthsWhenLoadAddsRows()
{
    Start();
    Load({WriteFile("first.txt", "A\tB\r\n1\t2\r\n")});
    // The user widens column B to 150 pixels.
    Grid()->horizontalHeader()->resizeSection(1, 150);
    Load({WriteFile("second.txt", "C\r\n3\r\n")});
    QCOMPARE(Titles(), (QStringList{"A", "B", "C"}));
    // Adding the next file's column keeps B's width.
    QCOMPARE(Grid()->horizontalHeader()->sectionSize(1), 150);
    // The new column gets the default width of 90.
    QCOMPARE(Grid()->horizontalHeader()->sectionSize(2), 90);
}

namespace {

// Hands out one file's bytes a byte at a time, slowly, and tells when its
// reading has begun: a file that a test can stop the load in.
class TSlowFile {
public:
    // One file's path, compared exactly with the paths that open file descriptors resolve to.
    explicit TSlowFile(const QString& name)
    {
        name_ = name.toStdString();
        begun_ = false;
        // The new read has no captures, so it reaches the path and the flag through static
        // members.
        quorbel::SystemCalls().read = [](int fd, void* buffer, size_t size) {
            // Every other descriptor is read in full, through the real call.
            if (IsSlow(fd)) {
                begun_ = true;
                // One byte a millisecond: a file of 100,000 bytes would take at least 100 seconds,
                // so any test using it has to stop the load.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                size = 1;
            }
            // The real call with the size cut to 1 byte, so each call returns at most one byte.
            return quorbel::RealSystemCalls().read(fd, buffer, size);
        };
    }
    // Puts back every real system call, not only read.
    ~TSlowFile() { quorbel::SystemCalls() = quorbel::RealSystemCalls(); }
    TSlowFile(const TSlowFile&) = delete;
    TSlowFile& operator=(const TSlowFile&) = delete;

    // Set by the first read of the slow file, never reset after that.
    static bool Begun() { return begun_; }

private:
    static bool IsSlow(int fd)
    {
        // The link's target is the file's path; readlink does not end it with a null, so only
        // length bytes are used.
        char path[4096];
        const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
        // A failed readlink gives -1 and counts as not slow.
        return length > 0 && std::string(path, static_cast<std::size_t>(length)) == name_;
    }

    // Static, so the capture-free read above can reach it.
    static inline std::string name_;
    // Atomic, because whichever thread calls read writes it while the GUI's timer reads it.
    static inline std::atomic<bool> begun_;
};

}  // namespace

void MainFormTest::stopsLoadKeepingTheFilesBefore_data()
{
    // Whether the load is stopped by the cancel button or by Esc.
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Esc") << false;
    QTest::newRow("cancel button") << true;
}

// Files are read last first: the middle one is being read when the load stops.
void MainFormTest::stopsLoadKeepingTheFilesBefore()
{
    QFETCH(bool, byButton);
    Start();
    // A title line and 100,000 bytes of data, read a byte at a time.
    const QString slow = WriteFile("slow.txt", "B\r\n" + QByteArray(100000, 'x') + "\r\n");
    const TSlowFile slowly(slow);
    auto* cancel = window_->findChild<QToolButton*>(QStringLiteral("btCancelLoad"));
    // The cancel button stays hidden while nothing is loading.
    QVERIFY(cancel && !cancel->isVisible());
    bool offered = false;
    // Polls from the event loop every 5 ms, which still runs while a load is in progress.
    auto* stopOnceBegun = new QTimer(window_.get());
    connect(stopOnceBegun, &QTimer::timeout, window_.get(), [&] {
        // Waits until the slow file's reading has begun.
        if (!TSlowFile::Begun())
            return;
        // Stops once, so the load is stopped only once.
        stopOnceBegun->stop();
        // The cancel button must be showing while loading is under way.
        offered = cancel->isVisible();
        if (byButton)
            cancel->click();
        else
            QTest::keyClick(window_.get(), Qt::Key_Escape);
    });
    stopOnceBegun->start(5);
    // Read last first: first.txt is read whole, slow.txt is stopped partway, never.txt is not
    // read.
    Load({WriteFile("never.txt", "C\r\nc\r\n"), slow, WriteFile("first.txt", "A\r\na\r\n")});
    QVERIFY(offered);
    // Stopping a load shows no message box.
    QVERIFY(dialogs_->boxes.empty());
    // Only the file completed before the stop remains; nothing of the half-read slow file is in
    // the table.
    QCOMPARE(Titles(), QStringList{"A"});
    QCOMPARE(Labels(), QStringList{"1"});
    QVERIFY(!cancel->isVisible());
    QVERIFY(window_->statusBar()->currentMessage().isEmpty());
    // The window goes on as before.
    Load({WriteFile("later.txt", "D\r\nd\r\n")});
    QCOMPARE(Titles(), (QStringList{"A", "D"}));
}

void MainFormTest::refusesLoadThatNeedsMoreMemoryThanIsFree()
{
    Start();
    // Free memory reported as 1,000,000 bytes while this object lives.
    const TAvailableMemoryOf available(1'000'000);
    // The large file alone holds 2,000,000 bytes, which is reported as about 2 MB.
    Load({WriteFile("small.txt", "A\r\n1\r\n"), WriteFile("large.txt", "B\r\n" + QByteArray(2'000'000, 'x'))});
    // A single error box, shown before any file is read.
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().text,
             QStringLiteral("Loading these files needs about 2 MB of memory, but only 1 MB is available."));
    QCOMPARE(dialogs_->boxes.front().icon, QMessageBox::Critical);
    // The table stays the empty one-cell table, with its headers hidden.
    QCOMPARE(Grid()->model()->rowCount(), 1);
    QVERIFY(!Grid()->verticalHeader()->isVisible());
}

void MainFormTest::showsLoadErrorAndKeepsWhatWasAppended_data()
{
    // File name within the test's folder.
    QTest::addColumn<QString>("badName");
    // A null array means the file is not written at all; an empty but non-null one writes a file
    // of zero bytes.
    QTest::addColumn<QByteArray>("badBytes");
    QTest::addColumn<QString>("text");
    // %1 becomes the file's path and %2 the system's reason.
    QTest::newRow("missing file") << "missing.txt" << QByteArray() << "Datei %1 kann nicht ge\u00F6ffnet werden. %2.";
    // An empty file fails on its title line.
    QTest::newRow("empty file") << "empty.txt" << QByteArray("")
                                << "Listenindex \u00FCberschreitet das Maximum (0)";
    // A blank title line gives the same kind of error with a different number.
    QTest::newRow("empty title line") << "untitled.txt" << QByteArray("\r\n1\t2\r\n")
                                      << "Listenindex \u00FCberschreitet das Maximum (-1)";
}

void MainFormTest::showsLoadErrorAndKeepsWhatWasAppended()
{
    QFETCH(QString, badName);
    QFETCH(QByteArray, badBytes);
    QFETCH(QString, text);
    Start();
    // isNull, not isEmpty, tells the missing file from the empty one.
    const QString bad = badBytes.isNull() ? folder_->filePath(badName) : WriteFile(badName, badBytes);
    // read.txt is read first and kept; the bad file then stops the load before never.txt.
    Load({WriteFile("never.txt", "N\r\nn\r\n"), bad, WriteFile("read.txt", "R\r\nr\r\n")});

    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    const TScriptedDialogs::TBoxSeen& box = dialogs_->boxes.front();
    // Only the missing file's message has placeholders.
    if (text.contains(QLatin1String("%1")))
        text = text.arg(bad, QString::fromStdString(quorbel::SystemErrorText(ENOENT)));
    QCOMPARE(box.text, text);
    // Title shown on the window's error boxes.
    QCOMPARE(box.title, QStringLiteral("Tst_mainform"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    // What was read before the error stays in the table.
    QCOMPARE(Titles(), QStringList{"R"});
    QCOMPARE(Row(0), QStringList{"r"});
    // An error in a load leaves the window running.
    QVERIFY(window_->isVisible());
}

void MainFormTest::changesNothingWhenDialogsAreCancelled()
{
    Start();
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    // Two empty answers: one cancels the open dialog and the other the save dialog.
    dialogs_->files = {{}, {}};
    Trigger("acLoadVeri");
    Trigger("acSaveVeri");
    // The first open dialog belongs to the Load above, the other two to the cancelled commands.
    QCOMPARE(dialogs_->fileDialogs, (std::vector<QString>{"dlgOpenCasys", "dlgOpenCasys", "dlgSaveCasys"}));
    QVERIFY(dialogs_->boxes.empty());
    QCOMPARE(Titles(), QStringList{"A"});
    // The cancelled save wrote nothing into the folder.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{"table.txt"});
}

void MainFormTest::clearsOnlyOnYes_data()
{
    // How the scripted user answers the question.
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("&Ja") << PressButton(QStringLiteral("&Ja")) << true;
    // Enter picks the box's default button, which is Yes.
    QTest::newRow("Enter gives the default") << TAnswer(PressEnter) << true;
    QTest::newRow("&Nein") << PressButton(QStringLiteral("&Nein")) << false;
    // Esc picks the escape button, which is No.
    QTest::newRow("Esc") << TAnswer(PressEscape) << false;
    // Closing the box through its window frame also counts as No.
    QTest::newRow("close button") << TAnswer(CloseBox) << false;
}

void MainFormTest::clearsOnlyOnYes()
{
    QFETCH(TAnswer, answer);
    QFETCH(bool, cleared);
    Start();
    Load({WriteFile("table.txt", "A\tB\r\n1\t2\r\n")});
    // Used by the one box the clear command shows.
    dialogs_->answers.push_back(answer);
    Trigger("acClearDataTable");

    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    const TScriptedDialogs::TBoxSeen& box = dialogs_->boxes.front();
    // The window's boxes use German button captions and title.
    QCOMPARE(box.title, QStringLiteral("Warnung"));
    QCOMPARE(box.text, QStringLiteral("This will delete all results !  Continue ?"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, (QStringList{"&Ja", "&Nein"}));
    QCOMPARE(box.defaultButton, QStringLiteral("&Ja"));
    QCOMPARE(box.escapeButton, QStringLiteral("&Nein"));
    if (cleared) {
        // After clearing, the table is back to the single empty cell.
        QCOMPARE(Grid()->model()->columnCount(), 1);
        QCOMPARE(Grid()->model()->rowCount(), 1);
        QVERIFY(Grid()->horizontalHeader()->isHidden());
    } else {
        QCOMPARE(Titles(), (QStringList{"A", "B"}));
    }
}

void MainFormTest::savesTableUnderChosenName()
{
    Start();
    // A table with an empty cell in its first data row.
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t\t3\r\nx\ty\tz\r\n")});
    // No suffix; the name is used as given.
    const QString result = folder_->filePath("result");
    dialogs_->files.push_back({result});
    Trigger("acSaveVeri");
    QVERIFY(dialogs_->boxes.empty());
    QCOMPARE(dialogs_->fileDialogs.back(), QStringLiteral("dlgSaveCasys"));
    // Written in the loaded layout: tabs between cells, CRLF after each line, the empty cell kept
    // as nothing between two tabs.
    QCOMPARE(ReadFile(result), QByteArray("A\tB\tC\r\n1\t\t3\r\nx\ty\tz\r\n"));
}

void MainFormTest::overwritesOnlyOnYes_data()
{
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>("overwritten");
    QTest::newRow("&Ja") << PressButton(QStringLiteral("&Ja")) << true;
    QTest::newRow("&Nein") << PressButton(QStringLiteral("&Nein")) << false;
    QTest::newRow("Esc") << TAnswer(PressEscape) << false;
    QTest::newRow("close button") << TAnswer(CloseBox) << false;
}

void MainFormTest::overwritesOnlyOnYes()
{
    QFETCH(TAnswer, answer);
    QFETCH(bool, overwritten);
    Start();
    // Only the loaded table's contents can end up in old.txt.
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    // An existing file, which the save dialog's name points at.
    const QString old = WriteFile("old.txt", "old contents");
    // Dated outside the years a file time could once hold: still asked about.
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // A modification time one day after the Unix epoch.
    QVERIFY(file.setFileTime(QDateTime(QDate(1970, 1, 2), QTime(0, 0)), QFileDevice::FileModificationTime));
    file.close();
    // The save dialog chooses the existing file.
    dialogs_->files.push_back({old});
    // The answer to the overwrite question.
    dialogs_->answers.push_back(answer);
    Trigger("acSaveVeri");

    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    // The window asks before overwriting, since the save dialog itself does not.
    QCOMPARE(dialogs_->boxes.front().text, QStringLiteral("File exists! Overwrite?"));
    QCOMPARE(dialogs_->boxes.front().title, QStringLiteral("Warnung"));
    QCOMPARE(ReadFile(old), overwritten ? QByteArray("A\r\n1\r\n") : QByteArray("old contents"));
    // Exactly these two files: nothing beside them is left behind, whatever the answer.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), (QStringList{"old.txt", "table.txt"}));
}

void MainFormTest::showsErrorWhenSavingToFolder()
{
    Start();
    // The save dialog chooses a folder, not a file.
    QVERIFY(QDir(folder_->path()).mkdir("folder"));
    dialogs_->files.push_back({folder_->filePath("folder")});
    Trigger("acSaveVeri");
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().icon, QMessageBox::Critical);
    // Saving to a folder is refused with this message, and the folder is left as it was.
    QCOMPARE(dialogs_->boxes.front().text, QStringLiteral("Dateizugriff verweigert."));
    QVERIFY(QFileInfo(folder_->filePath("folder")).isDir());
}

void MainFormTest::savesIntoFifoOrDeviceAfterYes_data()
{
    // Whether the target is a character device instead of a FIFO.
    QTest::addColumn<bool>("device");
    QTest::newRow("FIFO with a reader") << false;
    QTest::newRow("device that takes all") << true;
}

// Asked about like a file, then written into, and still what it was.
void MainFormTest::savesIntoFifoOrDeviceAfterYes()
{
    QFETCH(bool, device);
    // Creating a device node takes root, so without it only the FIFO row runs.
    if (device && geteuid() != 0)
        QSKIP("making a device needs root");
    Start();
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    const QString target = folder_->filePath("target");
    const QByteArray path = QFile::encodeName(target);
    // Creates the special file first, so that the save finds something at that name and asks.
    QCOMPARE(device ? mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) : mkfifo(path.constData(), 0600), 0);
    // A reader opened without blocking, so that open returns at once and the FIFO has a reader for
    // the save to write to.
    const int reader = device ? -1 : open(path.constData(), O_RDONLY | O_NONBLOCK);
    dialogs_->files.push_back({target});
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    // The write into a FIFO goes into its buffer.
    Trigger("acSaveVeri");
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().text, QStringLiteral("File exists! Overwrite?"));
    struct stat status {};
    // lstat checks the node itself, so a node replaced by a regular file or a link would show.
    QCOMPARE(lstat(path.constData(), &status), 0);
    // Still the same kind of node: the save wrote into it instead of putting a new file in its
    // place.
    QVERIFY(device ? S_ISCHR(status.st_mode) : S_ISFIFO(status.st_mode));
    if (!device) {
        char received[64] = {};
        // The six bytes of the one-column table went through the FIFO.
        QCOMPARE(read(reader, received, sizeof received), ssize_t(6));
        QCOMPARE(QByteArray(received), QByteArray("A\r\n1\r\n"));
        close(reader);
    }
}

void MainFormTest::keepsOldFileWhenSaveFails_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("errorNumber");
    // The four steps of a save that can be made to fail.
    for (const auto call : {TFailingCalls::TCall::Open, TFailingCalls::TCall::Write, TFailingCalls::TCall::Fsync,
                            TFailingCalls::TCall::Rename}) {
        // Each step fails with each of five errors: twenty rows, named by step and error number.
        for (const int errorNumber : {ENOSPC, EACCES, EIO, EISDIR, EROFS}) {
            const std::string name = TFailingCalls::Name(call) + " " + std::to_string(errorNumber);
            QTest::newRow(name.c_str()) << int(call) << errorNumber;
        }
    }
}

// A disk that fails at any step of a save: the error box tells why, the old
// file stays as it was, nothing is left behind, and the next save works.
void MainFormTest::keepsOldFileWhenSaveFails()
{
    QFETCH(int, call);
    QFETCH(int, errorNumber);
    Start();
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    const QString old = WriteFile("old.txt", "old contents");
    // The save chooses an existing file.
    dialogs_->files.push_back({old});
    // Yes to overwriting, so the save goes ahead up to the failing step.
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    {
        // The failing call lasts for this block only, for exactly one save.
        const TFailingCalls failing(TFailingCalls::TCall(call), errorNumber);
        Trigger("acSaveVeri");
    }
    // Two boxes: the overwrite question, then the error.
    QCOMPARE(dialogs_->boxes.size(), std::size_t(2));
    QCOMPARE(dialogs_->boxes.back().icon, QMessageBox::Critical);
    // The error's text, followed by a full stop, as the box shows it.
    QCOMPARE(dialogs_->boxes.back().text, QString::fromStdString(TFailingCalls::Message(errorNumber) + "."));
    QCOMPARE(ReadFile(old), QByteArray("old contents"));
    // Hidden files are listed as well, so a leftover temporary file would show here.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"old.txt", "table.txt"}));

    // With the calls restored, a second save of the same table goes through.
    dialogs_->files.push_back({old});
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    Trigger("acSaveVeri");
    QCOMPARE(ReadFile(old), QByteArray("A\r\n1\r\n"));
}

void MainFormTest::editsCell_data()
{
    // Input for Type.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cell");
    // A printable key starts an editor that replaces the old contents.
    QTest::newRow("printable key replaces") << "xy" << "xy";
    QTest::newRow("Backspace replaces") << "<Backspace>z" << "z";
    // F2, Enter and a click open the editor on the existing text, with the caret at its end.
    QTest::newRow("F2 keeps") << "<F2>z" << "oldz";
    QTest::newRow("Enter keeps") << "<Enter>z" << "oldz";
    QTest::newRow("click on current cell keeps") << "<Click>z" << "oldz";
    // Delete outside an editor empties the cell without opening one.
    QTest::newRow("Delete empties without editing") << "<Delete>" << "";
    // In the editor, Home and Delete remove the first character: old becomes ld.
    QTest::newRow("Delete in the editor takes a character") << "<F2><Home><Delete>" << "ld";
    // Each keystroke is stored at once, so Esc has nothing to take back.
    QTest::newRow("Esc keeps what was typed") << "xy<Esc>" << "xy";
    QTest::newRow("Enter ends editing") << "x<Enter>" << "x";
}

void MainFormTest::editsCell()
{
    QFETCH(QString, keys);
    QFETCH(QString, cell);
    Start();
    Load({WriteFile("table.txt", "A\tB\r\nold\t2\r\n")});
    // Keys go to the grid, with the top left cell current after the load.
    Grid()->setFocus();
    Type(keys);
    // Taken at every keystroke, before editing ends.
    QCOMPARE(Row(0).front(), cell);
    // Ends any editing still going on.
    Type(QStringLiteral("<Esc>"));
    // The editor may be gone, or only hidden.
    QTRY_VERIFY(!Grid()->findChild<QLineEdit*>() || !Grid()->findChild<QLineEdit*>()->isVisible());
    // Ending the editing left the cell as it was.
    QCOMPARE(Row(0).front(), cell);

    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    // Only the edited cell changes in the saved file; the test's non-ASCII values only occur in
    // the encoding test.
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), "A\tB\r\n" + cell.toUtf8() + "\t2\r\n");
}

void MainFormTest::storesEditInEncodingShown_data()
{
    // The cell as the file holds it.
    QTest::addColumn<QByteArray>("loaded");
    // The cell as saved after ä is added.
    QTest::addColumn<QByteArray>("saved");
    // Loaded as UTF-8 and saved as UTF-8.
    QTest::newRow("UTF-8") << QByteArray("M\xC3\xBCller") << QByteArray("M\xC3\xBCller\xC3\xA4");
    // The same text in Latin-1 is loaded as Latin-1 and saved back in Latin-1.
    QTest::newRow("Latin-1") << QByteArray("M\xFCller") << QByteArray("M\xFCller\xE4");
}

void MainFormTest::storesEditInEncodingShown()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, saved);
    Start();
    Load({WriteFile("table.txt", "Name\r\n" + loaded + "\r\n")});
    // Both encodings show the same text.
    QCOMPARE(Row(0).front(), QStringLiteral("M\u00FCller"));
    Grid()->setFocus();
    // F2 puts the caret at the end, so ä is added after the name.
    Type(QStringLiteral("<F2>\u00E4<Enter>"));
    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    // The added character takes the file's own encoding.
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), "Name\r\n" + saved + "\r\n");
}

void MainFormTest::neverPutsBreaksIntoCell()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\r\nold\t2\r\n")});
    Grid()->setFocus();
    // Text with a tab and a line break for pasting into the editor.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc"));
    Type(QStringLiteral("<F2>"));
    // Ctrl+V inside the editor, which has the focus after F2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    Type(QStringLiteral("<Enter>"));
    const QString cell = Row(0).front();
    QVERIFY2(!cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\r')) &&
                 !cell.contains(QLatin1Char('\n')),
             qPrintable(cell));
    // The tab becomes a blank, after the old text where the caret stood.
    QVERIFY(cell.startsWith(QStringLiteral("olda b")));
}

void MainFormTest::editsLongCellsWholeAndRefusesHugeOnes_data()
{
    // Bytes in the long cell.
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("edited");
    // 40,000 characters, more than QLineEdit's default limit of 32,767.
    QTest::newRow("longer than a line editor takes by default") << 40000 << "<F2>z" << true;
    // 2 << 20 is 2,097,152 bytes, the figure the refusal message names.
    QTest::newRow("too large, F2") << (2 << 20) << "<F2>z" << false;
    // Typing a character is refused as well, not only F2.
    QTest::newRow("too large, typing") << (2 << 20) << "z" << false;
}

void MainFormTest::editsLongCellsWholeAndRefusesHugeOnes()
{
    QFETCH(int, size);
    QFETCH(QString, keys);
    QFETCH(bool, edited);
    const QByteArray cell(size, 'x');
    Start();
    Load({WriteFile("table.txt", "A\tB\r\n" + cell + "\t2\r\n")});
    Grid()->setFocus();
    Type(keys);
    // An editor exists only when editing was allowed.
    QCOMPARE(Grid()->findChild<QLineEdit*>() != nullptr, edited);
    // A refused edit explains itself in the status bar.
    const QString message = window_->statusBar()->currentMessage();
    QCOMPARE(message.isEmpty(), edited);
    if (!edited)
        QCOMPARE(message, QStringLiteral("This cell holds 2,097,152 bytes, too many to edit here."));
    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    // The long cell is saved whole with the z added; a refused cell is saved unchanged.
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), "A\tB\r\n" + cell + (edited ? "z" : "") + "\t2\r\n");
}

void MainFormTest::savesMovedColumnsAndRowsInNewOrder()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    QHeaderView* titles = Grid()->horizontalHeader();
    // Column A dragged past C: the order becomes B, C, A.
    DragSection(*titles, 0, 2);
    QCOMPARE(Titles(), (QStringList{"B", "C", "A"}));
    QHeaderView* labels = Grid()->verticalHeader();
    // Row 2 dragged above row 1.
    DragSection(*labels, 1, 0);
    QCOMPARE(Labels(), (QStringList{"2", "1"}));
    // The top row is now the old second row, with its cells in the new column order.
    QCOMPARE(Row(0), (QStringList{"5", "6", "4"}));
    // The headings stay in their order; the cells moved.
    QCOMPARE(titles->visualIndex(0), 0);
    QCOMPARE(labels->visualIndex(0), 0);

    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    // The file follows the order on screen, titles as well as rows.
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), QByteArray("B\tC\tA\r\n5\t6\t4\r\n2\t3\t1\r\n"));
    // A later load matches its titles at the columns' new places.
    Load({WriteFile("more.txt", "a\tD\r\n7\t8\r\n")});
    QCOMPARE(Titles(), (QStringList{"B", "C", "a", "D"}));
    // The new row goes under A's new place and under D, blank elsewhere.
    QCOMPARE(Row(2), (QStringList{"", "", "7", "8"}));
}

void MainFormTest::showsWhichFileFilledWhichColumnAndNearMatches()
{
    Start();
    // Temp, Sal with a trailing blank, and STRASSE.
    const QString one = WriteFile("one.txt", "Temp\tSal \tSTRASSE\r\n1\t2\t3\r\n");
    Load({one});
    // temp, Sal, and Straße in UTF-8.
    const QString two = WriteFile("two.txt", "temp\tSal\tStra\xC3\x9F" "e\r\n4\t5\t6\r\n");
    // temp joins Temp; Sal and Straße each get a column of their own. That makes five columns.
    Load({two});
    // The joint Temp column moved to the last place.
    DragSection(*Grid()->horizontalHeader(), 0, 4);
    Trigger("acColumnSources");
    auto* window = window_->findChild<QDialog*>(QStringLiteral("frmColumnSources"));
    QVERIFY(window && window->isVisible());
    const QAbstractItemModel* grid = window->findChild<QTableView*>(QStringLiteral("sgColumnSources"))->model();
    // One row for each file loaded.
    QCOMPARE(grid->rowCount(), 2);
    // Files are named by file name in the rows, with the full path as the tooltip.
    QCOMPARE(grid->headerData(0, Qt::Vertical).toString(), QStringLiteral("one.txt"));
    QCOMPARE(grid->headerData(1, Qt::Vertical, Qt::ToolTipRole).toString(), two);
    QStringList titles;
    QStringList marks;
    for (int column = 0; column < grid->columnCount(); ++column) {
        titles << grid->headerData(column, Qt::Horizontal).toString();
        // Each column's marks from both files, joined: a tick where a file filled that column.
        marks << grid->index(0, column).data().toString() + grid->index(1, column).data().toString();
    }
    // Columns in the grid's current order; the joint column uses the second file's spelling.
    QCOMPARE(titles, (QStringList{"Sal ", "STRASSE", "Sal", "Stra\u00DFe", "temp"}));
    const QString tick = QStringLiteral("\u2713");
    // Only the joint column was filled by both files.
    QCOMPARE(marks, (QStringList{tick, tick, tick, tick, tick + tick}));
    // Each file's own spelling of a joint column is in its tooltip.
    QCOMPARE(grid->index(0, 4).data(Qt::ToolTipRole).toString(), QStringLiteral("Temp"));
    QCOMPARE(grid->index(1, 4).data(Qt::ToolTipRole).toString(), QStringLiteral("temp"));
    QStringList warnings;
    const auto* list = window->findChild<QListWidget*>(QStringLiteral("lbNearMatches"));
    for (int row = 0; row < list->count(); ++row)
        warnings << list->item(row)->text();
    // Columns are counted from 1 in the current order; titles that differ only by edge blanks or
    // by letter case are listed.
    QCOMPARE(warnings, (QStringList{"Columns 1 \"Sal \" and 3 \"Sal\" differ only by blanks at either end",
                                    "Columns 2 \"STRASSE\" and 4 \"Stra\u00DFe\" differ only by letter case the "
                                    "title rule does not join"}));
}

// The current cell after each search, as (row, column) of the grid.
void MainFormTest::findsInViewOrderAcrossFilesEditsAndMoves()
{
    Start();
    // Rows 0 and 1: foo, x and bar, y.
    Load({WriteFile("one.txt", "A\tB\r\nfoo\tx\r\nbar\ty\r\n")});
    // B joins; C is new. Row 2 holds empty, z, Foo.
    Load({WriteFile("two.txt", "B\tC\r\nz\tFoo\r\n")});
    const auto at = [this] { return QPoint(Grid()->currentIndex().row(), Grid()->currentIndex().column()); };
    Grid()->setFocus();
    // Ctrl+F shows the search field and gives it the focus.
    QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier);
    auto* wanted = window_->findChild<QLineEdit*>(QStringLiteral("edFind"));
    QVERIFY(wanted && wanted->hasFocus());
    QTest::keyClicks(wanted, QStringLiteral("foo"));
    QTest::keyClick(wanted, Qt::Key_Return);
    // Without match case, Foo matches; the search begins after the current cell.
    QTRY_COMPARE(at(), QPoint(2, 2));  // past the start cell, into the second file
    QTest::keyClick(wanted, Qt::Key_F3);
    // From the last match, F3 wraps around to the top.
    QTRY_COMPARE(at(), QPoint(0, 0));  // round past the end
    // Shift+F3 searches backwards, wrapping past the start.
    QTest::keyClick(wanted, Qt::Key_F3, Qt::ShiftModifier);
    QTRY_COMPARE(at(), QPoint(2, 2));

    // With match case, only foo at the top left matches.
    window_->findChild<QCheckBox*>(QStringLiteral("cbMatchCase"))->setChecked(true);
    QTest::keyClick(wanted, Qt::Key_F3);
    QTRY_COMPARE(at(), QPoint(0, 0));
    QTest::keyClick(wanted, Qt::Key_F3);
    // Searching from the only match wraps round to that match itself.
    QTRY_COMPARE(at(), QPoint(0, 0));  // the only match, found again last

    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Down);
    // Moves to row 1, column B, and replaces y with "a foo".
    Type(QStringLiteral("<Right>a foo<Enter>"));
    Grid()->setFocus();
    // Ctrl+Home makes the top left cell current again.
    QTest::keyClick(Grid(), Qt::Key_Home, Qt::ControlModifier);
    // F3 still searches with the settings last set, from the grid's current cell.
    QTest::keyClick(Grid(), Qt::Key_F3);
    // The edited text contains foo in its exact case.
    QTRY_COMPARE(at(), QPoint(1, 1));  // the edited cell

    // Whole cell: "a foo" no longer matches, only foo.
    window_->findChild<QCheckBox*>(QStringLiteral("cbWholeCell"))->setChecked(true);
    // The first row goes to the end: labels 2, 3, 1.
    DragSection(*Grid()->verticalHeader(), 0, 2);
    QCOMPARE(Labels(), (QStringList{"2", "3", "1"}));
    QTest::keyClick(Grid(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_F3);
    // The foo row, now in view row 2.
    QTRY_COMPARE(at(), QPoint(2, 0));  // the moved row, where it is now

    wanted->setText(QStringLiteral("nowhere"));
    QTest::keyClick(wanted, Qt::Key_Return);
    // A failed search says so in the status bar.
    QTRY_COMPARE(window_->statusBar()->currentMessage(), QStringLiteral("\"nowhere\" was not found."));
    // The current cell stays where it was.
    QCOMPARE(at(), QPoint(2, 0));
    QTest::keyClick(wanted, Qt::Key_Escape);
    // Esc in the field hides it.
    QVERIFY(!wanted->isVisible());
}

// Each change is one step: undone with Ctrl+Z, redone with Ctrl+Y and
// Ctrl+Shift+Z, and the table back exactly as it was each time.
void MainFormTest::undoesAndRedoesEveryKindOfChange_data()
{
    // Steps, each a <key> followed by text to type.
    QTest::addColumn<QString>("change");
    // Snapshot of the table after all steps.
    QTest::addColumn<QString>("changed");
    // Snapshot after one undo.
    QTest::addColumn<QString>("undone");
    // The loaded table in Snapshot form.
    const QString loaded = "A,B,C|1:1,2,3|2:4,5,6";
    QTest::newRow("typing into a cell") << "<Right>xy<Enter>" << "A,B,C|1:1,xy,3|2:4,5,6" << loaded;
    // Two edits are two steps: one undo removes only the second.
    QTest::newRow("typing into a second cell") << "<Right>xy<Enter><Right>zz<Enter>"
                                               << "A,B,C|1:1,xy,zz|2:4,5,6" << "A,B,C|1:1,xy,3|2:4,5,6";
    // Paste at column B, row 1: the 2 by 2 clipboard fills B and C of both rows.
    QTest::newRow("paste") << "<Right><Paste>" << "A,B,C|1:1,p,q|2:4,r,s" << loaded;
    // Undo takes back the paste, not the edit before it.
    QTest::newRow("paste over an edit") << "<Right>xy<Enter><Paste>" << "A,B,C|1:1,p,q|2:4,r,s"
                                        << "A,B,C|1:1,xy,3|2:4,5,6";
    // Delete on the four selected cells empties them in a single step.
    QTest::newRow("delete") << "<Right><Shift+Right><Shift+Down><Delete>" << "A,B,C|1:1,,|2:4,," << loaded;
    QTest::newRow("row move") << "<DragRow>" << "A,B,C|2:4,5,6|1:1,2,3" << loaded;
    // The first column dragged behind the third moves its cells with it.
    QTest::newRow("column move") << "<DragColumn>" << "B,C,A|1:2,3,1|2:5,6,4" << loaded;
}

void MainFormTest::undoesAndRedoesEveryKindOfChange()
{
    QFETCH(QString, change);
    QFETCH(QString, changed);
    QFETCH(QString, undone);
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    // Two rows of two cells, for the paste steps.
    QGuiApplication::clipboard()->setText(QStringLiteral("p\tq\r\nr\ts\r\n"));
    Grid()->setFocus();
    // Split on '<': "<Right>xy<Enter>" gives "Right>xy" and "Enter>". Each piece is the key before
    // '>' and the text after it.
    for (const QString& step : change.split(QLatin1Char('<'), Qt::SkipEmptyParts)) {
        const QString key = step.section(QLatin1Char('>'), 0, 0);
        const QString typed = step.section(QLatin1Char('>'), 1);
        // An editor that Enter closed may keep the focus until it is deleted.
        Grid()->setFocus();
        if (key == QLatin1String("Paste"))
            QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
        else if (key.startsWith(QLatin1String("Shift+")))
            QTest::keyClick(Grid(), key == QLatin1String("Shift+Right") ? Qt::Key_Right : Qt::Key_Down,
                            Qt::ShiftModifier);
        else if (key == QLatin1String("DragRow"))
            DragSection(*Grid()->verticalHeader(), 0, 1);
        else if (key == QLatin1String("DragColumn"))
            DragSection(*Grid()->horizontalHeader(), 0, 2);
        else
            Type(QLatin1Char('<') + key + QLatin1Char('>'));
        // Text after the key, such as xy; empty after most keys.
        Type(typed);
    }
    // The changes as made.
    QCOMPARE(Snapshot(), changed);
    Grid()->setFocus();
    // Ctrl+Z undoes exactly one step.
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), undone);
    // Ctrl+Y redoes it.
    QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Snapshot(), changed);
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    // Undone again, then redone with Ctrl+Shift+Z: both redo keys do the same.
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(Snapshot(), changed);
}

void MainFormTest::pastesOnlyWhatFitsAndSaysHowMuchWasLeftOut_data()
{
    // Clipboard text.
    QTest::addColumn<QString>("pasted");
    // Snapshot after pasting at row 1, column B.
    QTest::addColumn<QString>("table");
    // Status bar text afterwards; empty when everything fits.
    QTest::addColumn<QString>("message");
    QTest::newRow("fits") << "p\tq" << "A,B,C|1:1,p,q|2:4,5,6" << "";
    // Four cells in a row from column B: B and C fit, two are left out.
    QTest::newRow("too wide") << "p\tq\tr\ts" << "A,B,C|1:1,p,q|2:4,5,6"
                              << "2 pasted cell(s) did not fit into the table and were left out.";
    // CR alone ends a row; the third row has nowhere to go.
    QTest::newRow("too long, CR rows") << "p\rq\rr" << "A,B,C|1:1,p,3|2:4,q,6"
                                       << "1 pasted cell(s) did not fit into the table and were left out.";
    // LF rows of different widths: s would be in a fourth column, so it is left out; the final
    // newline adds no row.
    QTest::newRow("ragged, LF rows") << "p\nq\tr\ts\n" << "A,B,C|1:1,p,3|2:4,q,r"
                                     << "1 pasted cell(s) did not fit into the table and were left out.";
    // Empty cells are pasted too and empty the cells they land on.
    QTest::newRow("empty cells count") << "\t\r\n\t" << "A,B,C|1:1,,|2:4,,"
                                       << "";
}

void MainFormTest::pastesOnlyWhatFitsAndSaysHowMuchWasLeftOut()
{
    QFETCH(QString, pasted);
    QFETCH(QString, table);
    QFETCH(QString, message);
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    QGuiApplication::clipboard()->setText(pasted);
    Grid()->setFocus();
    // The paste starts at column B of the first row.
    QTest::keyClick(Grid(), Qt::Key_Right);
    QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Snapshot(), table);
    QCOMPARE(window_->statusBar()->currentMessage(), message);
}

void MainFormTest::copiesSelectedRangeAsTabSeparatedText()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    Grid()->setFocus();
    // Starts at the B cell of the first row.
    Grid()->setCurrentIndex(Grid()->model()->index(0, 1));
    QTest::keyClick(Grid(), Qt::Key_Right, Qt::ShiftModifier);
    // The selection now covers B and C of both rows.
    QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    // Copied cells are joined by tabs, and each row ends with a bare LF, unlike the CRLF of saved
    // files.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2\t3\n5\t6\n"));
    // Ctrl+A selects the whole table.
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2\t3\n4\t5\t6\n"));
    // Selecting all keeps the current cell where the Shift moves left it.
    QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(1, 2));
}

// Rows "1\t2", "2\t4", ... under the titles N and M.
QString MainFormTest::LargeFile(int rows)
{
    QByteArray text = "N\tM\r\n";
    // The second column is twice the row number, so any row's values can be checked against its
    // label.
    for (int row = 1; row <= rows; ++row)
        text += QByteArray::number(row) + '\t' + QByteArray::number(row * 2) + "\r\n";
    return WriteFile("large.txt", text);
}

// The grid holds a row of its own only for what fits on screen; the scroll
// bar, the keys, the selection and editing still reach the whole table.
void MainFormTest::keysAndScrollBarReachEveryRowOfALargeTable()
{
    Start();
    // 100,000 rows.
    Load({LargeFile(100000)});
    QTableView* grid = Grid();
    QAbstractItemModel* model = grid->model();
    // The model has fewer than 100 rows: only those that fit on screen.
    QVERIFY(model->rowCount() < 100);
    QScrollBar* bar = grid->verticalScrollBar();
    // Scrolled to the very end.
    bar->setValue(bar->maximum());
    const int last = model->rowCount() - 1;
    // The model's last row is then the file's last row.
    QCOMPARE(model->headerData(last, Qt::Vertical).toString(), QStringLiteral("100000"));
    QCOMPARE(model->index(last, 1).data().toString(), QStringLiteral("200000"));
    // The last row is fully in view, not cut off at the bottom.
    QVERIFY(grid->visualRect(model->index(last, 0)).bottom() < grid->viewport()->height());

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home scrolls back to the top.
    QCOMPARE(bar->value(), 0);
    for (int step = 0; step < 40; ++step)
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(bar->value() > 0);
    // The current cell shows the value of the row it is on.
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("41"));
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // The selection spans 41 rows, most of them no longer in the model, all copied.
    const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line for each selected row.
    QCOMPARE(copied.size(), 41);
    QCOMPARE(copied.front(), QStringLiteral("1"));
    QCOMPARE(copied.back(), QStringLiteral("41"));

    // Scrolling leaves the current cell behind, also half out of sight.
    for (int first = 20; first <= 41; ++first) {
        // Each scroll position is kept as set, also while the current row is only partly visible.
        bar->setValue(first);
        QCOMPARE(bar->value(), first);
    }
    // Typing goes to the current cell, however far the view has scrolled from it.
    bar->setValue(60000);
    // The current cell is out of sight, so the view has no index for it.
    QVERIFY(!grid->currentIndex().isValid());
    // The keys still reach the current cell, and it is brought back into view.
    Type(QStringLiteral("x<Enter>"));
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("x"));
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End goes to the table's last cell, far below the model's rows.
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("200000"));
    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    const QList<QByteArray> lines = ReadFile(folder_->filePath("result.txt")).split('\n');
    QCOMPARE(lines.value(41), QByteArray("x\t82\r"));
    QCOMPARE(lines.value(100000), QByteArray("100000\t200000\r"));
}

void MainFormTest::dragsRowsAnywhereInALargeTable()
{
    Start();
    Load({LargeFile(100000)});
    QTableView* grid = Grid();
    QHeaderView* labels = grid->verticalHeader();
    // Scrolled halfway, so the view's first row is row 50,001.
    grid->verticalScrollBar()->setValue(50000);
    // The top row dragged onto the third row, in the middle of the table.
    DragSection(*labels, 0, 2);
    // The labels show the row landed two places down.
    QCOMPARE(Labels().mid(0, 4), (QStringList{"50002", "50003", "50001", "50004"}));

    // Held below the grid, the drag scrolls on and the row lands far down.
    grid->verticalScrollBar()->setValue(0);
    QWidget* port = labels->viewport();
    // Drag the top row of the view.
    const QPoint start = SectionCentre(*labels, 0);
    // 200 pixels below the header, outside the grid.
    const QPoint below(start.x(), port->height() + 200);
    QTest::mousePress(port, Qt::LeftButton, {}, start);
    // Held there, with the button down, so the header keeps scrolling.
    QMouseEvent away(QEvent::MouseMove, below, port->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(port, &away);
    // Waits until the view has scrolled more than 100 rows.
    QTRY_VERIFY(grid->verticalScrollBar()->value() > 100);
    // Drops the row where the scrolling stopped.
    QTest::mouseRelease(port, Qt::LeftButton, {}, below);
    QCOMPARE(Labels().front() == QStringLiteral("1"), false);
    // Row 1 is still in view; it moved down, within the visible part, but not to the top.
    QVERIFY(Labels().contains(QStringLiteral("1")));
    grid->verticalScrollBar()->setValue(0);
    // At the top of the table, row 2 now comes first.
    QCOMPARE(Labels().front(), QStringLiteral("2"));
}

void MainFormTest::keepsRowHeightsWithTheirRowsWhileScrolling()
{
    Start();
    // 1,000 rows.
    Load({LargeFile(1000)});
    QTableView* grid = Grid();
    QHeaderView* labels = grid->verticalHeader();
    // The second row on screen, labelled 2, is made 50 pixels high.
    labels->resizeSection(1, 50);
    grid->verticalScrollBar()->setValue(1);
    // Scrolled by one row, that row is now first on screen and keeps its height.
    QCOMPARE(labels->sectionSize(0), 50);
    // The row after it has the default height.
    QCOMPARE(labels->sectionSize(1), 24);
    grid->verticalScrollBar()->setValue(500);
    // Far down, the first section belongs to another row, which has the default height.
    QCOMPARE(labels->sectionSize(0), 24);
    // A moved row takes its height along.
    grid->verticalScrollBar()->setValue(0);
    // The tall row, labelled 2, dragged onto the fourth place.
    DragSection(*labels, 1, 3);
    QCOMPARE(labels->sectionSize(1), 24);
    QCOMPARE(labels->sectionSize(3), 50);
    // The tall row's height went with its label.
    QCOMPARE(labels->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("2"));
    // A tall row fills the view from where it starts: the grid shows no row past it, and no gap.
    labels->resizeSection(5, grid->viewport()->height());
    // Rows 0 to 5 are in the model, the last being the tall one.
    QCOMPARE(grid->model()->rowCount(), 6);
    QCOMPARE(labels->sectionSize(5), grid->viewport()->height());
}

// Titles, labels and data alike show their text 2 pixels in from the cell's
// left and top edges, and editing leaves it there; labels once sat lower than
// the data of their row.
void MainFormTest::drawsEveryCellTextTwoPixelsIn()
{
    Start();
    // The title is 2 and the rows hold 1 and 2.
    Load({WriteFile("table.txt", "2\r\n1\r\n2\r\n")});
    // Row 2 shows "2" as its title, its label and its data, none selected.
    const QModelIndex cell = Grid()->model()->index(1, 0);
    // Into the grid's coordinates, as grab gives them.
    const QRect data = Grid()->visualRect(cell).translated(Grid()->viewport()->geometry().topLeft());
    // The reference: where the ink of a 2 begins when drawn 2 pixels in, with the grid's font.
    const QPoint twoPixelsIn = InkTwoPixelsIn(Grid()->font(), QStringLiteral("2"));
    const QImage image = Grid()->grab().toImage();
    // Data, label and title each show their 2 at the same offset from their own top left corner.
    QCOMPARE(InkOffset(image, data), twoPixelsIn);
    QCOMPARE(InkOffset(image, SectionRect(*Grid()->verticalHeader(), 1)), twoPixelsIn);
    QCOMPARE(InkOffset(image, SectionRect(*Grid()->horizontalHeader(), 0)), twoPixelsIn);

    Grid()->setFocus();
    Grid()->setCurrentIndex(cell);
    // F2 opens the editor on that cell.
    Type(QStringLiteral("<F2>"));
    auto* editor = Grid()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // No caret among the ink.
    editor->setReadOnly(true);
    // The editor's text begins where the cell's text began.
    QCOMPARE(InkOffset(Grid()->grab().toImage(), data), twoPixelsIn);
}

void MainFormTest::showsAboutWindowAndDestroysIt()
{
    Start();
    // Set to null when the about window is destroyed.
    QPointer<TfrmQuorbelAbout> shown;
    bool modal = false;
    // Runs while the about window is shown, before it closes.
    CloseAboutWhenShown([&](TfrmQuorbelAbout& about) {
        shown = &about;
        // Modal, and owned by the main window.
        modal = about.isModal() && about.parentWidget() == window_.get();
    });
    Trigger("acAboutScreen");
    QVERIFY(modal);
    // The window is gone once the command returns.
    QVERIFY(shown.isNull());
}

void MainFormTest::terminatesAtOnce()
{
    Start();
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    Trigger("acTerminateProgram");
    // The window closes at once, although a table is loaded.
    QVERIFY(!window_->isVisible());
    // No question is asked first.
    QVERIFY(dialogs_->boxes.empty());
}

// Creates the QApplication that these widgets need; the load-progress test does without one.
QTEST_MAIN(MainFormTest)
#include "tst_mainform.moc"
