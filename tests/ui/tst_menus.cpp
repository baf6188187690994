/*
 * Checks each command's QAction from the fixture's window: its caption, shortcut and icon, the
 * menu entry under the expected title that fires it, and for tool-bar commands the button that
 * carries it. Each test calls Start() first, then finds actions and widgets by object name. Before
 * anything is triggered, a dialog answer is queued in dialogs_ for a dialog the command may raise.
 * The order of the menu-bar titles and the Alt-key route from title to entry are checked
 * separately, the latter through the popup that becomes active after the Alt key.
 */
#include "WindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Where each command is offered: menu, tool bar and access keys.
class MenusTest : public TWindowFixture {
    Q_OBJECT

private slots:
    void offersEveryCommandInMenuAndToolbar_data();
    void offersEveryCommandInMenuAndToolbar();
    void ordersMenusWithEditBetweenFileAndData();
    void reachesMenuEntriesByAccessKeys_data();
    void reachesMenuEntriesByAccessKeys();
};

// One row per command: object name, QAction text, menu title, entry text without its shortcut,
// tool button object name and its tip (both empty when there is no button), and shortcut (empty
// when there is none).
void MenusTest::offersEveryCommandInMenuAndToolbar_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("key");
    QTest::newRow("load") << "acLoadVeri"
                          << "LoadVeri"
                          << "&File"
                          << "&Load file(s)"
                          << "btLoad"
                          << "Load file(s) (Ctrl+O)"
                          << "Ctrl+O";
    QTest::newRow("save") << "acSaveVeri"
                          << "SaveVeri"
                          << "&File"
                          << "&Save result"
                          << "btSave"
                          << "Save result (Ctrl+S)"
                          << "Ctrl+S";
    QTest::newRow("clear") << "acClearDataTable"
                           << "ClearVeriData"
                           << "&Data"
                           << "&Clear data table"
                           << "tbClearTable"
                           << "Clear data table"
                           << "";
    // The About entry sits under a title with no access key, and has neither button nor shortcut.
    QTest::newRow("about") << "acAboutScreen"
                           << "About"
                           << "?"
                           << "&About"
                           << ""
                           << ""
                           << "";
    // Terminate has a shortcut but no button, and it is the one row expected to have no icon.
    QTest::newRow("terminate") << "acTerminateProgram"
                               << "Terminate program"
                               << "&Program"
                               << "&Terminate program"
                               << ""
                               << ""
                               << "Ctrl+Q";
}

void MenusTest::offersEveryCommandInMenuAndToolbar()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(QString, tip);
    QFETCH(QString, key);
    Start();
    auto* command = window_->findChild<QAction*>(action);
    QVERIFY(command);
    QCOMPARE(command->text(), caption);
    // QKeySequence of an empty string is the empty sequence, so a row without a key checks that no
    // shortcut is set.
    QCOMPARE(command->shortcut(), QKeySequence(key));
    // The entry's text is compared with the shortcut after a tab, so "&Load file(s)" is looked up
    // as "&Load file(s)\tCtrl+O".
    if (!key.isEmpty())
        entry += QLatin1Char('\t') + key;
    // Only acTerminateProgram may have a null icon; every other row must have one.
    QCOMPARE(command->icon().isNull(), action == QLatin1String("acTerminateProgram"));

    QAction* entryAction = nullptr;
    // Every title whose text matches is scanned; if several entries match, the last one found is
    // kept.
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
    // One &Nein press is queued for a dialog the command may open, so the trigger does not wait on
    // it.
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Nein")));
    if (action == QLatin1String("acAboutScreen"))
        CloseAboutWhenShown();
    // The spy listens on the command, not on the entry, so the count is 1 only if the entry is
    // that action or fires it, and fires it once.
    entryAction->trigger();
    QCOMPARE(triggered.count(), 1);

    // Rows with an empty button name skip the tool-bar checks.
    if (!button.isEmpty()) {
        auto* toolButton = window_->findChild<QToolButton*>(button);
        QVERIFY(toolButton);
        QCOMPARE(toolButton->defaultAction(), command);
        // Buttons are 30 by 30 pixels and icon-only, and their tip is the caption followed by the
        // shortcut in parentheses.
        QCOMPARE(toolButton->size(), QSize(30, 30));
        QVERIFY(toolButton->toolButtonStyle() == Qt::ToolButtonIconOnly);
        QCOMPARE(toolButton->toolTip(), tip);
    }
}

void MenusTest::ordersMenusWithEditBetweenFileAndData()
{
    Start();
    QStringList menus;
    for (const QAction* title : window_->menuBar()->actions())
        menus << title->text();
    // Titles in bar order, with Edit after File and before Data.
    QCOMPARE(menus, (QStringList{"&Program", "&File", "&Edit", "&Data", "?"}));
}

// Each row gives the key that opens a menu with Alt, the access key pressed in its popup, and the
// action that must fire once.
void MenusTest::reachesMenuEntriesByAccessKeys_data()
{
    QTest::addColumn<int>("menuKey");
    QTest::addColumn<int>("entryKey");
    QTest::addColumn<QString>("action");
    QTest::newRow("Alt+P, T") << int(Qt::Key_P) << int(Qt::Key_T) << "acTerminateProgram";
    QTest::newRow("Alt+F, L") << int(Qt::Key_F) << int(Qt::Key_L) << "acLoadVeri";
    QTest::newRow("Alt+F, S") << int(Qt::Key_F) << int(Qt::Key_S) << "acSaveVeri";
    QTest::newRow("Alt+D, C") << int(Qt::Key_D) << int(Qt::Key_C) << "acClearDataTable";
    QTest::newRow("Alt+D, A") << int(Qt::Key_D) << int(Qt::Key_A) << "acSortAscending";
    QTest::newRow("Alt+D, D") << int(Qt::Key_D) << int(Qt::Key_D) << "acSortDescending";
    QTest::newRow("Alt+D, U") << int(Qt::Key_D) << int(Qt::Key_U) << "acRemoveDuplicates";
    QTest::newRow("Alt+D, F") << int(Qt::Key_D) << int(Qt::Key_F) << "acFilter";
    QTest::newRow("Alt+E, W") << int(Qt::Key_E) << int(Qt::Key_W) << "acDeleteRows";
    QTest::newRow("Alt+E, C") << int(Qt::Key_E) << int(Qt::Key_C) << "acCopy";
    QTest::newRow("Alt+E, P") << int(Qt::Key_E) << int(Qt::Key_P) << "acPaste";
    QTest::newRow("Alt+E, D") << int(Qt::Key_E) << int(Qt::Key_D) << "acDelete";
    QTest::newRow("Alt+E, O") << int(Qt::Key_E) << int(Qt::Key_O) << "acDeleteColumns";
}

void MenusTest::reachesMenuEntriesByAccessKeys()
{
    QFETCH(int, menuKey);
    QFETCH(int, entryKey);
    QFETCH(QString, action);
    Start();
    QSignalSpy triggered(window_->findChild<QAction*>(action), &QAction::triggered);
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Nein")));
    // The popup opens through the event loop, so QTRY_VERIFY waits for it before the entry key is
    // sent to that popup.
    QTest::keyClick(window_.get(), Qt::Key(menuKey), Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(entryKey));
    // The trigger can come after the key is processed, so the count is polled rather than read
    // once.
    QTRY_COMPARE(triggered.count(), 1);
}

QTEST_MAIN(MenusTest)
#include "tst_menus.moc"
