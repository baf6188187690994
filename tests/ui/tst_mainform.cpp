#include "Errors.h"
#include "FailingCalls.h"
#include "FakeMemory.h"
#include "ProgramNotice.h"
#include "ScriptedDialogs.h"
#include "uQuorbelMainForm.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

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
    void init();
    void cleanup();

    void startsWithAboutWindowThenEmptyTable();
    void offersEveryCommandInMenuAndToolbar_data();
    void offersEveryCommandInMenuAndToolbar();
    void reachesMenuEntriesByAccessKeys_data();
    void reachesMenuEntriesByAccessKeys();
    void setsUpFileDialogs();
    void openDialogTakesTypedMissingNames();

    void loadsFilesLastFirst();
    void loadsDroppedFilesLikeLoad();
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
    void keysAndScrollBarReachEveryRowOfALargeTable();
    void dragsRowsAnywhereInALargeTable();
    void keepsRowHeightsWithTheirRowsWhileScrolling();

    void showsAboutWindowAndDestroysIt();
    void terminatesAtOnce();

private:
    QString WriteFile(const QString& name, const QByteArray& bytes) const;
    void Start();
    void Trigger(const char* action);
    void Load(const QStringList& names);
    QTableView* Grid() const;
    QString LargeFile(int rows);
    QStringList Titles() const;
    QStringList Row(int row) const;
    QStringList Labels() const;
    void Type(const QString& keys);

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TfrmQuorbelMainForm> window_;
    TScriptedDialogs* dialogs_ = nullptr;
};

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QPoint SectionCentre(const QHeaderView& header, int section)
{
    const int along = header.sectionViewportPosition(section) + header.sectionSize(section) / 2;
    return header.orientation() == Qt::Horizontal ? QPoint(along, header.height() / 2)
                                                  : QPoint(header.width() / 2, along);
}

// Drags a heading the way the mouse does, from one section onto another.
void DragSection(QHeaderView& header, int from, int to)
{
    QWidget* port = header.viewport();
    const QPoint start = SectionCentre(header, from);
    // Past the target's middle, where the header decides to put it there.
    const int past = header.sectionSize(to) / 4 * (to > from ? 1 : -1);
    const QPoint end = SectionCentre(header, to) +
                       (header.orientation() == Qt::Horizontal ? QPoint(past, 0) : QPoint(0, past));
    QTest::mousePress(port, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, start + (end - start) * step / 4, port->mapToGlobal(start),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
    }
    QTest::mouseRelease(port, Qt::LeftButton, {}, end);
}

}  // namespace

void MainFormTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void MainFormTest::cleanup()
{
    window_.reset();
    folder_.reset();
}

QString MainFormTest::WriteFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = folder_->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void MainFormTest::Start()
{
    auto dialogs = std::make_unique<TScriptedDialogs>();
    dialogs_ = dialogs.get();
    CloseAboutWhenShown();
    window_ = std::make_unique<TfrmQuorbelMainForm>(std::move(dialogs));
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void MainFormTest::Trigger(const char* action)
{
    window_->findChild<QAction*>(QLatin1String(action))->trigger();
}

void MainFormTest::Load(const QStringList& names)
{
    dialogs_->files.push_back(names);
    Trigger("acLoadVeri");
}

QTableView* MainFormTest::Grid() const
{
    return window_->findChild<QTableView*>(QStringLiteral("sgMergedSummary"));
}

QStringList MainFormTest::Titles() const
{
    QStringList titles;
    const QAbstractItemModel* model = Grid()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal).toString();
    return titles;
}

QStringList MainFormTest::Row(int row) const
{
    QStringList cells;
    const QAbstractItemModel* model = Grid()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row, column).data().toString();
    return cells;
}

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
    static const QHash<QString, Qt::Key> named{{"F2", Qt::Key_F2},
                                               {"Enter", Qt::Key_Return},
                                               {"Esc", Qt::Key_Escape},
                                               {"Backspace", Qt::Key_Backspace},
                                               {"Delete", Qt::Key_Delete}};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid();
        if (keys[i] != QLatin1Char('<')) {
            // Any character, also one no key code of the test library names.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(keys[i]));
            QApplication::sendEvent(target, &press);
            continue;
        }
        const qsizetype end = keys.indexOf(QLatin1Char('>'), i);
        const QString name = keys.mid(i + 1, end - i - 1);
        i = end;
        if (name == QLatin1String("Click")) {
            QTableView* grid = Grid();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
            QTRY_VERIFY(grid->findChild<QLineEdit*>());
        } else {
            QTest::keyClick(target, named.value(name));
        }
    }
}

void MainFormTest::startsWithAboutWindowThenEmptyTable()
{
    bool mainWindowShown = true;
    QString titleMeanwhile;
    CloseAboutWhenShown([&](TfrmQuorbelAbout& about) {
        auto* window = qobject_cast<QMainWindow*>(about.parentWidget());
        mainWindowShown = !window || window->isVisible();
        titleMeanwhile = window ? window->windowTitle() : QString();
    });
    TfrmQuorbelMainForm window;
    QVERIFY(!mainWindowShown);
    QCOMPARE(titleMeanwhile, QStringLiteral("Spreadsheet Quorbel  v0.9.0.3  ") + kAuthorNotice);
    QVERIFY(window.findChildren<TfrmQuorbelAbout*>().isEmpty());

    const auto* grid = window.findChild<QTableView*>(QStringLiteral("sgMergedSummary"));
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->columnCount(), 1);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QString());
    QVERIFY(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(grid->horizontalHeader()->isHidden());
    QVERIFY(grid->verticalHeader()->isHidden());
    QCOMPARE(window.minimumSize(), QSize(180, 180));
    QCOMPARE(grid->horizontalHeader()->defaultSectionSize(), 90);
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 24);
}

void MainFormTest::offersEveryCommandInMenuAndToolbar_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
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
    auto* command = window_->findChild<QAction*>(action);
    QVERIFY(command);
    QCOMPARE(command->text(), caption);
    QVERIFY(command->shortcut().isEmpty());
    QCOMPARE(command->icon().isNull(), action == QLatin1String("acTerminateProgram"));

    QAction* entryAction = nullptr;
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
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Nein")));
    if (action == QLatin1String("acAboutScreen"))
        CloseAboutWhenShown();
    entryAction->trigger();
    QCOMPARE(triggered.count(), 1);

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
    QTest::addColumn<int>("menuKey");
    QTest::addColumn<int>("entryKey");
    QTest::addColumn<QString>("action");
    QTest::newRow("Alt+P, T") << int(Qt::Key_P) << int(Qt::Key_T) << "acTerminateProgram";
    QTest::newRow("Alt+F, L") << int(Qt::Key_F) << int(Qt::Key_L) << "acLoadVeri";
    QTest::newRow("Alt+F, S") << int(Qt::Key_F) << int(Qt::Key_S) << "acSaveVeri";
    QTest::newRow("Alt+D, C") << int(Qt::Key_D) << int(Qt::Key_C) << "acClearDataTable";
}

void MainFormTest::reachesMenuEntriesByAccessKeys()
{
    QFETCH(int, menuKey);
    QFETCH(int, entryKey);
    QFETCH(QString, action);
    Start();
    QSignalSpy triggered(window_->findChild<QAction*>(action), &QAction::triggered);
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Nein")));
    QTest::keyClick(window_.get(), Qt::Key(menuKey), Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(entryKey));
    QTRY_COMPARE(triggered.count(), 1);
}

void MainFormTest::setsUpFileDialogs()
{
    Start();
    const auto* open = window_->findChild<QFileDialog*>(QStringLiteral("dlgOpenCasys"));
    QVERIFY(open);
    QCOMPARE(open->nameFilters(), QStringList{QStringLiteral("Text files (*.txt)")});
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFiles);
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    const auto* save = window_->findChild<QFileDialog*>(QStringLiteral("dlgSaveCasys"));
    QVERIFY(save);
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    QVERIFY(save->defaultSuffix().isEmpty());
    QVERIFY(save->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(open->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(save->testOption(QFileDialog::DontUseNativeDialog));
}

// A typed name that names no file is the load's to report, not the dialog's
// to refuse.
void MainFormTest::openDialogTakesTypedMissingNames()
{
    Start();
    auto* open = window_->findChild<QFileDialog*>(QStringLiteral("dlgOpenCasys"));
    open->setDirectory(folder_->path());
    open->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("missing.txt"));
    QMetaObject::invokeMethod(open, "accept");
    QCOMPARE(open->result(), int(QDialog::Accepted));
    QCOMPARE(open->selectedFiles(), QStringList{folder_->filePath(QStringLiteral("missing.txt"))});
}

void MainFormTest::loadsFilesLastFirst()
{
    Start();
    Load({WriteFile("first.txt", "A\tB\r\n1\t2\r\n"), WriteFile("second.txt", "b\tC\r\n3\t4\r\n5\t6\r\n")});
    QCOMPARE(dialogs_->fileDialogs, std::vector<QString>{"dlgOpenCasys"});
    QCOMPARE(Titles(), (QStringList{"B", "C", "A"}));
    QCOMPARE(Labels(), (QStringList{"1", "2", "3"}));
    QCOMPARE(Row(0), (QStringList{"3", "4", ""}));
    QCOMPARE(Row(1), (QStringList{"5", "6", ""}));
    QCOMPARE(Row(2), (QStringList{"2", "", "1"}));
    QVERIFY(Grid()->horizontalHeader()->isVisible());
    QVERIFY(Grid()->verticalHeader()->isVisible());
    QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(0, 0));
    QVERIFY(window_->statusBar()->currentMessage().isEmpty());
}

void MainFormTest::loadsDroppedFilesLikeLoad()
{
    Start();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(WriteFile("first.txt", "A\r\n1\r\n")),
                   QUrl::fromLocalFile(WriteFile("second.txt", "B\r\n2\r\n"))});
    const QPoint centre = window_->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    QTRY_COMPARE(Titles(), (QStringList{"B", "A"}));
    QCOMPARE(Row(0), (QStringList{"2", ""}));
}

void MainFormTest::letsCommandsRunBetweenTwoFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("firstColumn");
    QTest::addColumn<bool>("visible");
    // A second load reads its own list to the end, then the first goes on with its own.
    QTest::newRow("load") << "acLoadVeri" << QStringList{"c", "d", "b", "a"} << true;
    QTest::newRow("clear") << "acClearDataTable" << QStringList{"b", "a"} << true;
    QTest::newRow("terminate") << "acTerminateProgram" << QStringList{"c", "b", "a"} << false;
}

// The command runs once the first file read, the last of the list, is in the table.
void MainFormTest::letsCommandsRunBetweenTwoFiles()
{
    QFETCH(QString, command);
    QFETCH(QStringList, firstColumn);
    QFETCH(bool, visible);
    Start();
    const QStringList first{WriteFile("a.txt", "V\r\na\r\n"), WriteFile("b.txt", "V\r\nb\r\n"),
                            WriteFile("c.txt", "V\r\nc\r\n")};
    dialogs_->files = {first, {WriteFile("d.txt", "V\r\nd\r\n")}};
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(Grid()->model(), &QAbstractItemModel::modelReset, window_.get(), [this, command, once] {
        disconnect(*once);
        QTimer::singleShot(0, window_.get(), [this, command] { Trigger(qPrintable(command)); });
    });
    Trigger("acLoadVeri");
    QStringList values;
    for (int row = 0; row < Grid()->model()->rowCount(); ++row)
        values << Row(row).front();
    QCOMPARE(values, firstColumn);
    QCOMPARE(window_->isVisible(), visible);
    QVERIFY(window_->statusBar()->currentMessage().isEmpty());
}

void MainFormTest::keepsColumnWidthsWhenLoadAddsRows()
{
    Start();
    Load({WriteFile("first.txt", "A\tB\r\n1\t2\r\n")});
    Grid()->horizontalHeader()->resizeSection(1, 150);
    Load({WriteFile("second.txt", "C\r\n3\r\n")});
    QCOMPARE(Titles(), (QStringList{"A", "B", "C"}));
    QCOMPARE(Grid()->horizontalHeader()->sectionSize(1), 150);
    QCOMPARE(Grid()->horizontalHeader()->sectionSize(2), 90);
}

namespace {

// Hands out one file's bytes a byte at a time, slowly, and tells when its
// reading has begun: a file that a test can stop the load in.
class TSlowFile {
public:
    explicit TSlowFile(const QString& name)
    {
        name_ = name.toStdString();
        begun_ = false;
        quorbel::SystemCalls().read = [](int fd, void* buffer, size_t size) {
            if (IsSlow(fd)) {
                begun_ = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                size = 1;
            }
            return quorbel::RealSystemCalls().read(fd, buffer, size);
        };
    }
    ~TSlowFile() { quorbel::SystemCalls() = quorbel::RealSystemCalls(); }
    TSlowFile(const TSlowFile&) = delete;
    TSlowFile& operator=(const TSlowFile&) = delete;

    static bool Begun() { return begun_; }

private:
    static bool IsSlow(int fd)
    {
        char path[4096];
        const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
        return length > 0 && std::string(path, static_cast<std::size_t>(length)) == name_;
    }

    static inline std::string name_;
    static inline std::atomic<bool> begun_;
};

}  // namespace

void MainFormTest::stopsLoadKeepingTheFilesBefore_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Esc") << false;
    QTest::newRow("cancel button") << true;
}

// Files are read last first: the middle one is being read when the load stops.
void MainFormTest::stopsLoadKeepingTheFilesBefore()
{
    QFETCH(bool, byButton);
    Start();
    const QString slow = WriteFile("slow.txt", "B\r\n" + QByteArray(100000, 'x') + "\r\n");
    const TSlowFile slowly(slow);
    auto* cancel = window_->findChild<QToolButton*>(QStringLiteral("btCancelLoad"));
    QVERIFY(cancel && !cancel->isVisible());
    bool offered = false;
    auto* stopOnceBegun = new QTimer(window_.get());
    connect(stopOnceBegun, &QTimer::timeout, window_.get(), [&] {
        if (!TSlowFile::Begun())
            return;
        stopOnceBegun->stop();
        offered = cancel->isVisible();
        if (byButton)
            cancel->click();
        else
            QTest::keyClick(window_.get(), Qt::Key_Escape);
    });
    stopOnceBegun->start(5);
    Load({WriteFile("never.txt", "C\r\nc\r\n"), slow, WriteFile("first.txt", "A\r\na\r\n")});
    QVERIFY(offered);
    QVERIFY(dialogs_->boxes.empty());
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
    const TAvailableMemoryOf available(1'000'000);
    Load({WriteFile("small.txt", "A\r\n1\r\n"), WriteFile("large.txt", "B\r\n" + QByteArray(2'000'000, 'x'))});
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().text,
             QStringLiteral("Loading these files needs about 2 MB of memory, but only 1 MB is available."));
    QCOMPARE(dialogs_->boxes.front().icon, QMessageBox::Critical);
    QCOMPARE(Grid()->model()->rowCount(), 1);
    QVERIFY(!Grid()->verticalHeader()->isVisible());
}

void MainFormTest::showsLoadErrorAndKeepsWhatWasAppended_data()
{
    QTest::addColumn<QString>("badName");
    QTest::addColumn<QByteArray>("badBytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing file") << "missing.txt" << QByteArray() << "Datei %1 kann nicht ge\u00F6ffnet werden. %2.";
    QTest::newRow("empty file") << "empty.txt" << QByteArray("")
                                << "Listenindex \u00FCberschreitet das Maximum (0)";
    QTest::newRow("empty title line") << "untitled.txt" << QByteArray("\r\n1\t2\r\n")
                                      << "Listenindex \u00FCberschreitet das Maximum (-1)";
}

void MainFormTest::showsLoadErrorAndKeepsWhatWasAppended()
{
    QFETCH(QString, badName);
    QFETCH(QByteArray, badBytes);
    QFETCH(QString, text);
    Start();
    const QString bad = badBytes.isNull() ? folder_->filePath(badName) : WriteFile(badName, badBytes);
    Load({WriteFile("never.txt", "N\r\nn\r\n"), bad, WriteFile("read.txt", "R\r\nr\r\n")});

    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    const TScriptedDialogs::TBoxSeen& box = dialogs_->boxes.front();
    if (text.contains(QLatin1String("%1")))
        text = text.arg(bad, QString::fromStdString(quorbel::SystemErrorText(ENOENT)));
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, QStringLiteral("Tst_mainform"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(Titles(), QStringList{"R"});
    QCOMPARE(Row(0), QStringList{"r"});
    QVERIFY(window_->isVisible());
}

void MainFormTest::changesNothingWhenDialogsAreCancelled()
{
    Start();
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    dialogs_->files = {{}, {}};
    Trigger("acLoadVeri");
    Trigger("acSaveVeri");
    QCOMPARE(dialogs_->fileDialogs, (std::vector<QString>{"dlgOpenCasys", "dlgOpenCasys", "dlgSaveCasys"}));
    QVERIFY(dialogs_->boxes.empty());
    QCOMPARE(Titles(), QStringList{"A"});
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{"table.txt"});
}

void MainFormTest::clearsOnlyOnYes_data()
{
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("&Ja") << PressButton(QStringLiteral("&Ja")) << true;
    QTest::newRow("Enter gives the default") << TAnswer(PressEnter) << true;
    QTest::newRow("&Nein") << PressButton(QStringLiteral("&Nein")) << false;
    QTest::newRow("Esc") << TAnswer(PressEscape) << false;
    QTest::newRow("close button") << TAnswer(CloseBox) << false;
}

void MainFormTest::clearsOnlyOnYes()
{
    QFETCH(TAnswer, answer);
    QFETCH(bool, cleared);
    Start();
    Load({WriteFile("table.txt", "A\tB\r\n1\t2\r\n")});
    dialogs_->answers.push_back(answer);
    Trigger("acClearDataTable");

    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    const TScriptedDialogs::TBoxSeen& box = dialogs_->boxes.front();
    QCOMPARE(box.title, QStringLiteral("Warnung"));
    QCOMPARE(box.text, QStringLiteral("This will delete all results !  Continue ?"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, (QStringList{"&Ja", "&Nein"}));
    QCOMPARE(box.defaultButton, QStringLiteral("&Ja"));
    QCOMPARE(box.escapeButton, QStringLiteral("&Nein"));
    if (cleared) {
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
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t\t3\r\nx\ty\tz\r\n")});
    const QString result = folder_->filePath("result");
    dialogs_->files.push_back({result});
    Trigger("acSaveVeri");
    QVERIFY(dialogs_->boxes.empty());
    QCOMPARE(dialogs_->fileDialogs.back(), QStringLiteral("dlgSaveCasys"));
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
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    const QString old = WriteFile("old.txt", "old contents");
    // Dated outside the years a file time could once hold: still asked about.
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(1970, 1, 2), QTime(0, 0)), QFileDevice::FileModificationTime));
    file.close();
    dialogs_->files.push_back({old});
    dialogs_->answers.push_back(answer);
    Trigger("acSaveVeri");

    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().text, QStringLiteral("File exists! Overwrite?"));
    QCOMPARE(dialogs_->boxes.front().title, QStringLiteral("Warnung"));
    QCOMPARE(ReadFile(old), overwritten ? QByteArray("A\r\n1\r\n") : QByteArray("old contents"));
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), (QStringList{"old.txt", "table.txt"}));
}

void MainFormTest::showsErrorWhenSavingToFolder()
{
    Start();
    QVERIFY(QDir(folder_->path()).mkdir("folder"));
    dialogs_->files.push_back({folder_->filePath("folder")});
    Trigger("acSaveVeri");
    QCOMPARE(dialogs_->boxes.size(), std::size_t(1));
    QCOMPARE(dialogs_->boxes.front().icon, QMessageBox::Critical);
    QCOMPARE(dialogs_->boxes.front().text, QStringLiteral("Dateizugriff verweigert."));
    QVERIFY(QFileInfo(folder_->filePath("folder")).isDir());
}

void MainFormTest::keepsOldFileWhenSaveFails_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("errorNumber");
    for (const auto call : {TFailingCalls::TCall::Open, TFailingCalls::TCall::Write, TFailingCalls::TCall::Fsync,
                            TFailingCalls::TCall::Rename}) {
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
    dialogs_->files.push_back({old});
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    {
        const TFailingCalls failing(TFailingCalls::TCall(call), errorNumber);
        Trigger("acSaveVeri");
    }
    QCOMPARE(dialogs_->boxes.size(), std::size_t(2));
    QCOMPARE(dialogs_->boxes.back().icon, QMessageBox::Critical);
    QCOMPARE(dialogs_->boxes.back().text, QString::fromStdString(TFailingCalls::Message(errorNumber) + "."));
    QCOMPARE(ReadFile(old), QByteArray("old contents"));
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"old.txt", "table.txt"}));

    dialogs_->files.push_back({old});
    dialogs_->answers.push_back(PressButton(QStringLiteral("&Ja")));
    Trigger("acSaveVeri");
    QCOMPARE(ReadFile(old), QByteArray("A\r\n1\r\n"));
}

void MainFormTest::editsCell_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cell");
    QTest::newRow("printable key replaces") << "xy" << "xy";
    QTest::newRow("Backspace replaces") << "<Backspace>z" << "z";
    QTest::newRow("F2 keeps") << "<F2>z" << "oldz";
    QTest::newRow("Enter keeps") << "<Enter>z" << "oldz";
    QTest::newRow("click on current cell keeps") << "<Click>z" << "oldz";
    QTest::newRow("Delete starts nothing") << "<Delete>" << "old";
    QTest::newRow("Esc keeps what was typed") << "xy<Esc>" << "xy";
    QTest::newRow("Enter ends editing") << "x<Enter>" << "x";
}

void MainFormTest::editsCell()
{
    QFETCH(QString, keys);
    QFETCH(QString, cell);
    Start();
    Load({WriteFile("table.txt", "A\tB\r\nold\t2\r\n")});
    Grid()->setFocus();
    Type(keys);
    // Taken at every keystroke, before editing ends.
    QCOMPARE(Row(0).front(), cell);
    Type(QStringLiteral("<Esc>"));
    QTRY_VERIFY(!Grid()->findChild<QLineEdit*>() || !Grid()->findChild<QLineEdit*>()->isVisible());
    QCOMPARE(Row(0).front(), cell);

    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), "A\tB\r\n" + cell.toUtf8() + "\t2\r\n");
}

void MainFormTest::storesEditInEncodingShown_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("UTF-8") << QByteArray("M\xC3\xBCller") << QByteArray("M\xC3\xBCller\xC3\xA4");
    QTest::newRow("Latin-1") << QByteArray("M\xFCller") << QByteArray("M\xFCller\xE4");
}

void MainFormTest::storesEditInEncodingShown()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, saved);
    Start();
    Load({WriteFile("table.txt", "Name\r\n" + loaded + "\r\n")});
    QCOMPARE(Row(0).front(), QStringLiteral("M\u00FCller"));
    Grid()->setFocus();
    Type(QStringLiteral("<F2>\u00E4<Enter>"));
    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), "Name\r\n" + saved + "\r\n");
}

void MainFormTest::neverPutsBreaksIntoCell()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\r\nold\t2\r\n")});
    Grid()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc"));
    Type(QStringLiteral("<F2>"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    Type(QStringLiteral("<Enter>"));
    const QString cell = Row(0).front();
    QVERIFY2(!cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\r')) &&
                 !cell.contains(QLatin1Char('\n')),
             qPrintable(cell));
    QVERIFY(cell.startsWith(QStringLiteral("olda b")));
}

void MainFormTest::editsLongCellsWholeAndRefusesHugeOnes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("edited");
    QTest::newRow("longer than a line editor takes by default") << 40000 << "<F2>z" << true;
    QTest::newRow("too large, F2") << (2 << 20) << "<F2>z" << false;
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
    QCOMPARE(Grid()->findChild<QLineEdit*>() != nullptr, edited);
    const QString message = window_->statusBar()->currentMessage();
    QCOMPARE(message.isEmpty(), edited);
    if (!edited)
        QCOMPARE(message, QStringLiteral("This cell holds 2,097,152 bytes, too many to edit here."));
    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), "A\tB\r\n" + cell + (edited ? "z" : "") + "\t2\r\n");
}

void MainFormTest::savesMovedColumnsAndRowsInNewOrder()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    QHeaderView* titles = Grid()->horizontalHeader();
    DragSection(*titles, 0, 2);
    QCOMPARE(Titles(), (QStringList{"B", "C", "A"}));
    QHeaderView* labels = Grid()->verticalHeader();
    DragSection(*labels, 1, 0);
    QCOMPARE(Labels(), (QStringList{"2", "1"}));
    QCOMPARE(Row(0), (QStringList{"5", "6", "4"}));
    // The headings stay in their order; the cells moved.
    QCOMPARE(titles->visualIndex(0), 0);
    QCOMPARE(labels->visualIndex(0), 0);

    dialogs_->files.push_back({folder_->filePath("result.txt")});
    Trigger("acSaveVeri");
    QCOMPARE(ReadFile(folder_->filePath("result.txt")), QByteArray("B\tC\tA\r\n5\t6\t4\r\n2\t3\t1\r\n"));
    // A later load matches its titles at the columns' new places.
    Load({WriteFile("more.txt", "a\tD\r\n7\t8\r\n")});
    QCOMPARE(Titles(), (QStringList{"B", "C", "a", "D"}));
    QCOMPARE(Row(2), (QStringList{"", "", "7", "8"}));
}

void MainFormTest::copiesSelectedRangeAsTabSeparatedText()
{
    Start();
    Load({WriteFile("table.txt", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n")});
    Grid()->setFocus();
    Grid()->setCurrentIndex(Grid()->model()->index(0, 1));
    QTest::keyClick(Grid(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2\t3\n5\t6\n"));
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2\t3\n4\t5\t6\n"));
    QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(1, 2));
}

// Rows "1\t2", "2\t4", ... under the titles N and M.
QString MainFormTest::LargeFile(int rows)
{
    QByteArray text = "N\tM\r\n";
    for (int row = 1; row <= rows; ++row)
        text += QByteArray::number(row) + '\t' + QByteArray::number(row * 2) + "\r\n";
    return WriteFile("large.txt", text);
}

// The grid holds a row of its own only for what fits on screen; the scroll
// bar, the keys, the selection and editing still reach the whole table.
void MainFormTest::keysAndScrollBarReachEveryRowOfALargeTable()
{
    Start();
    Load({LargeFile(100000)});
    QTableView* grid = Grid();
    QAbstractItemModel* model = grid->model();
    QVERIFY(model->rowCount() < 100);
    QScrollBar* bar = grid->verticalScrollBar();
    bar->setValue(bar->maximum());
    const int last = model->rowCount() - 1;
    QCOMPARE(model->headerData(last, Qt::Vertical).toString(), QStringLiteral("100000"));
    QCOMPARE(model->index(last, 1).data().toString(), QStringLiteral("200000"));
    QVERIFY(grid->visualRect(model->index(last, 0)).bottom() < grid->viewport()->height());

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    for (int step = 0; step < 40; ++step)
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(bar->value() > 0);
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("41"));
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), 41);
    QCOMPARE(copied.front(), QStringLiteral("1"));
    QCOMPARE(copied.back(), QStringLiteral("41"));

    // Scrolling leaves the current cell behind, also half out of sight.
    for (int first = 20; first <= 41; ++first) {
        bar->setValue(first);
        QCOMPARE(bar->value(), first);
    }
    // Typing goes to the current cell, however far the view has scrolled from it.
    bar->setValue(60000);
    QVERIFY(!grid->currentIndex().isValid());
    Type(QStringLiteral("x<Enter>"));
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("x"));
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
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
    grid->verticalScrollBar()->setValue(50000);
    DragSection(*labels, 0, 2);
    QCOMPARE(Labels().mid(0, 4), (QStringList{"50002", "50003", "50001", "50004"}));

    // Held below the grid, the drag scrolls on and the row lands far down.
    grid->verticalScrollBar()->setValue(0);
    QWidget* port = labels->viewport();
    const QPoint start = SectionCentre(*labels, 0);
    const QPoint below(start.x(), port->height() + 200);
    QTest::mousePress(port, Qt::LeftButton, {}, start);
    QMouseEvent away(QEvent::MouseMove, below, port->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(port, &away);
    QTRY_VERIFY(grid->verticalScrollBar()->value() > 100);
    QTest::mouseRelease(port, Qt::LeftButton, {}, below);
    QCOMPARE(Labels().front() == QStringLiteral("1"), false);
    QVERIFY(Labels().contains(QStringLiteral("1")));
    grid->verticalScrollBar()->setValue(0);
    QCOMPARE(Labels().front(), QStringLiteral("2"));
}

void MainFormTest::keepsRowHeightsWithTheirRowsWhileScrolling()
{
    Start();
    Load({LargeFile(1000)});
    QTableView* grid = Grid();
    QHeaderView* labels = grid->verticalHeader();
    labels->resizeSection(1, 50);
    grid->verticalScrollBar()->setValue(1);
    QCOMPARE(labels->sectionSize(0), 50);
    QCOMPARE(labels->sectionSize(1), 24);
    grid->verticalScrollBar()->setValue(500);
    QCOMPARE(labels->sectionSize(0), 24);
    // A moved row takes its height along.
    grid->verticalScrollBar()->setValue(0);
    DragSection(*labels, 1, 3);
    QCOMPARE(labels->sectionSize(1), 24);
    QCOMPARE(labels->sectionSize(3), 50);
    QCOMPARE(labels->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("2"));
}

void MainFormTest::showsAboutWindowAndDestroysIt()
{
    Start();
    QPointer<TfrmQuorbelAbout> shown;
    bool modal = false;
    CloseAboutWhenShown([&](TfrmQuorbelAbout& about) {
        shown = &about;
        modal = about.isModal() && about.parentWidget() == window_.get();
    });
    Trigger("acAboutScreen");
    QVERIFY(modal);
    QVERIFY(shown.isNull());
}

void MainFormTest::terminatesAtOnce()
{
    Start();
    Load({WriteFile("table.txt", "A\r\n1\r\n")});
    Trigger("acTerminateProgram");
    QVERIFY(!window_->isVisible());
    QVERIFY(dialogs_->boxes.empty());
}

QTEST_MAIN(MainFormTest)
#include "tst_mainform.moc"
