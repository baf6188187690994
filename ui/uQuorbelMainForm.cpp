#include "uQuorbelMainForm.h"

#include "CellSearch.h"
#include "ColumnSourcesWindow.h"
#include "DesignFont.h"
#include "ErrorBoxText.h"
#include "FileNameField.h"
#include "FindBar.h"
#include "LoadProgress.h"
#include "MergedTableModel.h"
#include "MergedTableView.h"
#include "OpenFilesDialog.h"
#include "PastedCells.h"
#include "ProgramNotice.h"
#include "Reader.h"
#include "Resources.h"
#include "ResultWriter.h"
#include "UserDialogs.h"
#include "ufrmQuorbelAbout.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <new>
#include <functional>
#include <thread>
#include <vector>

struct TfrmQuorbelMainForm::TRunningLoad {
    TLoadProgress progress;
    QElapsedTimer clock;
};

namespace {

// How often the status bar tells how far a load has come.
constexpr int kProgressMilliseconds = 100;

std::string LocalBytes(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

// The files a file manager drags over; nothing when anything else comes along.
QStringList LocalFiles(const QMimeData& data)
{
    QStringList names;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            return {};
        names << url.toLocalFile();
    }
    return names;
}

}  // namespace

TfrmQuorbelMainForm::TfrmQuorbelMainForm(std::unique_ptr<TUserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs ? std::move(dialogs) : std::make_unique<TUserDialogs>())
{
    UseResources();
    setObjectName(QStringLiteral("frmQuorbelMainForm"));
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 11));
    setWindowIcon(ProgramIcon());
    setMinimumSize(180, 180);
    resize(585, 382);
    move(258, 220);
    setAcceptDrops(true);
    CreateActions();
    CreateMenu();
    CreateToolBar();
    auto* centre = new QWidget(this);
    sgMergedSummary = new TMergedTableView(document_.Model(), centre);
    sgMergedSummary->setObjectName(QStringLiteral("sgMergedSummary"));
    findBar_ = new TFindBar(centre);
    findBar_->hide();
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sgMergedSummary, 1);
    layout->addWidget(findBar_);
    setCentralWidget(centre);
    CreateStatusBar();
    CreateFind();
    connect(sgMergedSummary, &TMergedTableView::EditRefused, statusBar(),
            [bar = statusBar()](const QString& reason) { bar->showMessage(reason, 10000); });
    CreateFileDialogs();
    FormCreate();
}

// The grid reads the table until it is gone, and the table goes with this
// class, before the window's own teardown hides and deletes its children.
TfrmQuorbelMainForm::~TfrmQuorbelMainForm()
{
    delete sgMergedSummary;
}

void TfrmQuorbelMainForm::FormCreate()
{
    setWindowTitle(kProgramName + QStringLiteral("  ") + kProgramVersion + QStringLiteral("  ") + kAuthorNotice);
    DeleteDataTable();
    acAboutScreen->trigger();
}

void TfrmQuorbelMainForm::CreateActions()
{
    auto* list = new QObject(this);
    list->setObjectName(QStringLiteral("ActionList1"));
    acLoadVeri = CreateAction(*list, "acLoadVeri", QStringLiteral("LoadVeri"), QStringLiteral(":/load.png"),
                              &TfrmQuorbelMainForm::acLoadVeriExecute);
    acSaveVeri = CreateAction(*list, "acSaveVeri", QStringLiteral("SaveVeri"), QStringLiteral(":/save.png"),
                              &TfrmQuorbelMainForm::acSaveVeriExecute);
    acClearDataTable = CreateAction(*list, "acClearDataTable", QStringLiteral("ClearVeriData"),
                                    QStringLiteral(":/clear.png"), &TfrmQuorbelMainForm::acClearDataTableExecute);
    acAboutScreen = CreateAction(*list, "acAboutScreen", QStringLiteral("About"), QStringLiteral(":/about.png"),
                                 &TfrmQuorbelMainForm::acAboutScreenExecute);
    acTerminateProgram = CreateAction(*list, "acTerminateProgram", QStringLiteral("Terminate program"), QString(),
                                      &TfrmQuorbelMainForm::acTerminateProgramExecute);
    acColumnSources = CreateAction(*list, "acColumnSources", QStringLiteral("Column sources"), QString(),
                                   &TfrmQuorbelMainForm::acColumnSourcesExecute);
    CreateEditActions(*list);
}

// The editing commands work where the grid is, wherever the focus is in
// the window; an open cell editor takes their keys for its own text first.
void TfrmQuorbelMainForm::CreateEditActions(QObject& list)
{
    acUndo = CreateAction(list, "acUndo", QStringLiteral("Undo"), QString(), &TfrmQuorbelMainForm::acUndoExecute);
    acUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    acRedo = CreateAction(list, "acRedo", QStringLiteral("Redo"), QString(), &TfrmQuorbelMainForm::acRedoExecute);
    acRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    acCopy = CreateAction(list, "acCopy", QStringLiteral("Copy"), QString(), &TfrmQuorbelMainForm::acCopyExecute);
    acCopy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C)});
    acPaste = CreateAction(list, "acPaste", QStringLiteral("Paste"), QString(),
                           &TfrmQuorbelMainForm::acPasteExecute);
    acPaste->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_V)});
    acDelete = CreateAction(list, "acDelete", QStringLiteral("Delete"), QString(),
                            &TfrmQuorbelMainForm::acDeleteExecute);
    acDelete->setShortcuts({QKeySequence(Qt::Key_Delete)});
    acFind = CreateAction(list, "acFind", QStringLiteral("Find"), QString(), &TfrmQuorbelMainForm::acFindExecute);
    acFind->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F)});
    QUndoStack& history = document_.UndoStack();
    acUndo->setEnabled(false);
    acRedo->setEnabled(false);
    connect(&history, &QUndoStack::canUndoChanged, acUndo, &QAction::setEnabled);
    connect(&history, &QUndoStack::canRedoChanged, acRedo, &QAction::setEnabled);
    for (QAction* action : {acUndo, acRedo, acCopy, acPaste, acDelete, acFind})
        addAction(action);
}

QAction* TfrmQuorbelMainForm::CreateAction(QObject& list, const char* name, const QString& caption,
                                           const QString& image, THandler handler)
{
    auto* action = new QAction(caption, &list);
    action->setObjectName(QLatin1String(name));
    if (!image.isEmpty())
        action->setIcon(QIcon(image));
    connect(action, &QAction::triggered, this,
            [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    return action;
}

// The menu entries carry captions of their own; each triggers its action.
void TfrmQuorbelMainForm::CreateMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* program = bar->addMenu(QStringLiteral("&Program"));
    AddMenuEntry(*program, QStringLiteral("&Terminate program"), acTerminateProgram);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    AddMenuEntry(*file, QStringLiteral("&Load file(s)"), acLoadVeri);
    file->addSeparator();
    AddMenuEntry(*file, QStringLiteral("&Save result"), acSaveVeri);
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    AddMenuEntry(*edit, QStringLiteral("&Undo"), acUndo);
    AddMenuEntry(*edit, QStringLiteral("&Redo"), acRedo);
    edit->addSeparator();
    AddMenuEntry(*edit, QStringLiteral("&Copy"), acCopy);
    AddMenuEntry(*edit, QStringLiteral("&Paste"), acPaste);
    AddMenuEntry(*edit, QStringLiteral("&Delete"), acDelete);
    edit->addSeparator();
    AddMenuEntry(*edit, QStringLiteral("&Find\u2026"), acFind);
    QMenu* data = bar->addMenu(QStringLiteral("&Data"));
    AddMenuEntry(*data, QStringLiteral("&Clear data table"), acClearDataTable);
    AddMenuEntry(*data, QStringLiteral("Column &sources\u2026"), acColumnSources);
    QMenu* help = bar->addMenu(QStringLiteral("?"));
    AddMenuEntry(*help, QStringLiteral("&About"), acAboutScreen);
}

// An entry shows its action's first key after a tab, where menus show keys;
// the key itself stays with the action, so that it works with the menu shut.
void TfrmQuorbelMainForm::AddMenuEntry(QMenu& menu, const QString& caption, QAction* action)
{
    const QString key = action->shortcut().toString(QKeySequence::NativeText);
    QAction* entry = menu.addAction(action->icon(), key.isEmpty() ? caption : caption + QLatin1Char('\t') + key);
    entry->setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, entry, &QAction::setEnabled);
    connect(entry, &QAction::triggered, action, &QAction::trigger);
}

void TfrmQuorbelMainForm::CreateToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setFixedHeight(36);
    bar->setIconSize(QSize(16, 16));
    bar->setStyleSheet(QStringLiteral("QToolBar#ToolBar1 { border: 1px solid palette(mid); padding: 1px; }"));
    AddToolButton(*bar, acLoadVeri, "btLoad");
    AddToolButton(*bar, acSaveVeri, "btSave");
    QWidget* divider = bar->widgetForAction(bar->addSeparator());
    divider->setObjectName(QStringLiteral("ToolButton1"));
    divider->setFixedWidth(8);
    AddToolButton(*bar, acClearDataTable, "tbClearTable");
    addToolBar(Qt::TopToolBarArea, bar);
}

// The buttons show their images only; the actions' captions appear nowhere.
void TfrmQuorbelMainForm::AddToolButton(QToolBar& bar, QAction* action, const char* name)
{
    bar.addAction(action);
    QWidget* button = bar.widgetForAction(action);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(30, 30);
    button->setToolTip(QString());
}

void TfrmQuorbelMainForm::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(19);
    auto* panel = new QLabel(bar);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setFixedWidth(50);
    bar->addWidget(panel);
    btCancelLoad = new QToolButton(bar);
    btCancelLoad->setObjectName(QStringLiteral("btCancelLoad"));
    btCancelLoad->setText(QStringLiteral("Cancel"));
    btCancelLoad->setAutoRaise(true);
    btCancelLoad->hide();
    connect(btCancelLoad, &QToolButton::clicked, this, &TfrmQuorbelMainForm::StopLoads);
    bar->addPermanentWidget(btCancelLoad);
    escapeStopsLoads_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escapeStopsLoads_->setEnabled(false);
    connect(escapeStopsLoads_, &QShortcut::activated, this, &TfrmQuorbelMainForm::StopLoads);
    loadTicker_ = new QTimer(this);
    loadTicker_->setInterval(kProgressMilliseconds);
    connect(loadTicker_, &QTimer::timeout, this, &TfrmQuorbelMainForm::ShowLoads);
}

// F3 and Shift+F3 work wherever the focus is in the window, like Ctrl+F;
// Esc stops a search only while one runs, as it stops loads.
void TfrmQuorbelMainForm::CreateFind()
{
    search_ = new TCellSearch(document_.Table(), this);
    const auto findKey = [this](const QKeySequence& key, bool forward) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this, forward] { Find(forward); });
    };
    findKey(QKeySequence(Qt::Key_F3), true);
    findKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), false);
    connect(findBar_, &TFindBar::findRequested, this, &TfrmQuorbelMainForm::Find);
    connect(findBar_, &TFindBar::closed, this, [this] { StopFind(QString()); });
    escapeStopsFind_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escapeStopsFind_->setEnabled(false);
    connect(escapeStopsFind_, &QShortcut::activated, this,
            [this] { StopFind(QStringLiteral("Search stopped.")); });
    connect(search_, &TCellSearch::progress, this, [this](std::int64_t done, std::int64_t rows) {
        const QLocale english(QLocale::English);
        statusBar()->showMessage(QStringLiteral("Searching: %1 of %2 rows looked at (Esc stops)")
                                     .arg(english.toString(static_cast<qlonglong>(done)),
                                          english.toString(static_cast<qlonglong>(rows))));
    });
    connect(search_, &TCellSearch::found, this, [this](TCellSearch::Index c, TCellSearch::Index r) {
        StopFind(QString());
        const quorbel::TMergedTable& table = document_.Table();
        sgMergedSummary->GoTo({r - table.FixedRows(), static_cast<int>(c - table.FixedCols())});
    });
    connect(search_, &TCellSearch::notFound, this, [this] {
        StopFind(QStringLiteral("\"%1\" was not found.").arg(findBar_->Wanted()));
    });
}

void TfrmQuorbelMainForm::CreateFileDialogs()
{
    dlgOpenCasys = new TOpenFilesDialog(this);
    dlgOpenCasys->setObjectName(QStringLiteral("dlgOpenCasys"));
    dlgOpenCasys->setAcceptMode(QFileDialog::AcceptOpen);
    dlgOpenCasys->setFileMode(QFileDialog::ExistingFiles);
    dlgOpenCasys->setNameFilter(QStringLiteral("Text files (*.txt)"));
    dlgOpenCasys->setOption(QFileDialog::HideNameFilterDetails);
    dlgOpenCasys->setSizeGripEnabled(true);
    // Qt's own dialogs, so that the keyboard works alike on every desktop.
    dlgOpenCasys->setOption(QFileDialog::DontUseNativeDialog);
    CloseCompletionWithDialog(*dlgOpenCasys);
    dlgSaveCasys = new QFileDialog(this);
    dlgSaveCasys->setObjectName(QStringLiteral("dlgSaveCasys"));
    dlgSaveCasys->setAcceptMode(QFileDialog::AcceptSave);
    dlgSaveCasys->setFileMode(QFileDialog::AnyFile);
    dlgSaveCasys->setOption(QFileDialog::DontConfirmOverwrite);
    dlgSaveCasys->setOption(QFileDialog::DontUseNativeDialog);
    CloseCompletionWithDialog(*dlgSaveCasys);
}

// The file is read and cut into lines on a thread of its own while the window
// goes on handling events; what it holds is mapped onto the table only now,
// so that whatever ran meanwhile (a Clear, another load) counts.
void TfrmQuorbelMainForm::GetFileOfList(const std::string& fileName, quorbel::T2dVariantArrayString& block,
                                        int titleLine, int firstDataLine,
                                        const quorbel::TReadProgress& progress) const
{
    const auto file = ReadInBackground(fileName, progress);
    if (!loads_.empty() && loads_.back()->progress.Stopped())
        throw quorbel::ELoadStopped();
    quorbel::FillBlock(document_.Table(), file, fileName, block, titleLine, firstDataLine);
}

// Once the program is quitting, event loops no longer run: the file is then
// simply waited for.
std::shared_ptr<const quorbel::TTextFile> TfrmQuorbelMainForm::ReadInBackground(
    const std::string& fileName, const quorbel::TReadProgress& progress) const
{
    std::shared_ptr<const quorbel::TTextFile> file;
    std::exception_ptr failure;
    QEventLoop waiting;
    std::thread reader([&] {
        try {
            file = quorbel::TTextFile::Read(fileName, progress);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    reader.join();
    if (failure)
        std::rethrow_exception(failure);
    return file;
}

void TfrmQuorbelMainForm::WriteSingleFileToStringGrid(quorbel::T2dVariantArrayString block)
{
    document_.Append(std::move(block));
}

void TfrmQuorbelMainForm::DeleteDataTable()
{
    document_.Clear();
}

void TfrmQuorbelMainForm::acLoadVeriExecute()
{
    const QStringList fileNames = dialogs_->ChooseFiles(*dlgOpenCasys);
    // Esc must reach the window during the load, not only after it.
    RegainFocus();
    if (!fileNames.isEmpty())
        LoadFileList(fileNames);
}

// While a file is read the window handles events as usual, so any command
// may run; one that changes the table counts for the next file appended.
void TfrmQuorbelMainForm::LoadFileList(const QStringList& fileNames)
{
    std::vector<std::string> names;
    for (const QString& name : fileNames)
        names.push_back(LocalBytes(name));
    TRunningLoad load;
    load.clock.start();
    loads_.push_back(&load);
    const auto finished = qScopeGuard([this] {
        loads_.pop_back();
        ShowLoads();
    });
    ShowLoads();
    TLoadProgress& progress = load.progress;
    quorbel::TLoadObserver observer;
    observer.starting = [&progress](std::uint64_t bytes) { progress.Starting(bytes); };
    observer.reading = [&progress](std::size_t file, std::size_t files, std::uint64_t done, std::uint64_t total) {
        return progress.Reading(file, files, done, total);
    };
    observer.appended = [&progress] {
        progress.Appended();
        QCoreApplication::processEvents();
    };
    quorbel::LoadFiles(*this, std::move(names), observer);
}

// Stops every load running: the user wants the window back, not the next load.
void TfrmQuorbelMainForm::StopLoads()
{
    for (TRunningLoad* load : loads_)
        load->progress.Stop();
}

// The status bar tells of the innermost load, and offers to stop loads while any runs.
void TfrmQuorbelMainForm::ShowLoads()
{
    const bool loading = !loads_.empty();
    btCancelLoad->setVisible(loading);
    escapeStopsLoads_->setEnabled(loading);
    if (!loading) {
        loadTicker_->stop();
        statusBar()->clearMessage();
        return;
    }
    if (!loadTicker_->isActive())
        loadTicker_->start();
    const QString text = loads_.back()->progress.Text(loads_.back()->clock.elapsed());
    if (text != statusBar()->currentMessage())
        statusBar()->showMessage(text);
}

void TfrmQuorbelMainForm::acSaveVeriExecute()
{
    const QString fileName = dialogs_->ChooseFiles(*dlgSaveCasys).value(0);
    if (fileName.isEmpty())
        return;
    const QFileInfo existing(fileName);
    if (existing.exists() && !existing.isDir() && !Confirm(QStringLiteral("File exists! Overwrite?")))
        return;
    // The writer replaces a file only once the new one is complete, so a
    // failed save leaves the old file as it was; a FIFO or device that the
    // user agreed to overwrite it writes into, as the shell would.
    quorbel::WriteResult(document_.Table(), LocalBytes(fileName));
}

void TfrmQuorbelMainForm::acClearDataTableExecute()
{
    if (Confirm(QStringLiteral("This will delete all results !  Continue ?")))
        DeleteDataTable();
}

void TfrmQuorbelMainForm::acAboutScreenExecute()
{
    QPointer<TfrmQuorbelAbout> about = new TfrmQuorbelAbout(this);
    const auto release = qScopeGuard([&about] { delete about.data(); });
    about->exec();
}

void TfrmQuorbelMainForm::acTerminateProgramExecute()
{
    close();
}

void TfrmQuorbelMainForm::acUndoExecute()
{
    sgMergedSummary->FinishEditing();
    document_.UndoStack().undo();
}

void TfrmQuorbelMainForm::acRedoExecute()
{
    sgMergedSummary->FinishEditing();
    document_.UndoStack().redo();
}

void TfrmQuorbelMainForm::acCopyExecute()
{
    sgMergedSummary->CopySelection();
}

void TfrmQuorbelMainForm::acPasteExecute()
{
    sgMergedSummary->FinishEditing();
    const quorbel::TMergedTable& table = document_.Table();
    const TMergedTableView::TCell cell = sgMergedSummary->CurrentCell();
    const std::int64_t leftOut =
        document_.Paste(cell.column + table.FixedCols(), cell.row + table.FixedRows(),
                        PastedCells(QGuiApplication::clipboard()->text().toStdString()));
    if (leftOut == 0)
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(
            QStringLiteral("%1 pasted cell(s) did not fit into the table and were left out.")
                .arg(QLocale(QLocale::English).toString(static_cast<qlonglong>(leftOut))),
            10000);
}

// A window of its own over the table, which it blocks while open: it shows
// the table as it was when opened, and the table cannot change meanwhile.
void TfrmQuorbelMainForm::acColumnSourcesExecute()
{
    std::vector<std::string> fileNames;
    quorbel::TColumnSources sources = document_.Table().Sources(fileNames);
    auto* window = new TColumnSourcesWindow(std::move(fileNames), std::move(sources), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::WindowModal);
    connect(window, &QDialog::finished, this, &TfrmQuorbelMainForm::RegainFocus);
    window->show();
    window->raise();
    window->activateWindow();
}

void TfrmQuorbelMainForm::acFindExecute()
{
    findBar_->Open();
}

// From the current cell on, so that each F3 finds the match after the last.
void TfrmQuorbelMainForm::Find(bool forward)
{
    // F3 finds at once what the bar, open or closed, last held.
    if (findBar_->Wanted().isEmpty()) {
        findBar_->Open();
        return;
    }
    findBar_->show();
    sgMergedSummary->FinishEditing();
    const quorbel::TMergedTable& table = document_.Table();
    const TMergedTableView::TCell cell = sgMergedSummary->CurrentCell();
    escapeStopsFind_->setEnabled(true);
    statusBar()->showMessage(QStringLiteral("Searching\u2026"));
    search_->Start(TCellMatch(findBar_->Wanted(), findBar_->MatchCase(), findBar_->WholeCell()),
                   cell.column + table.FixedCols(), cell.row + table.FixedRows(), forward);
}

void TfrmQuorbelMainForm::StopFind(const QString& message)
{
    search_->Stop();
    escapeStopsFind_->setEnabled(false);
    if (message.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(message, 10000);
}

void TfrmQuorbelMainForm::acDeleteExecute()
{
    sgMergedSummary->FinishEditing();
    const quorbel::TMergedTable& table = document_.Table();
    const auto [topLeft, bottomRight] = sgMergedSummary->SelectedRange();
    document_.Delete({topLeft.column + table.FixedCols(), topLeft.row + table.FixedRows(),
                      bottomRight.column + table.FixedCols(), bottomRight.row + table.FixedRows()});
}

// Yes only for "&Ja": "&Nein", Esc and the title bar's close button all
// leave things as they are.
bool TfrmQuorbelMainForm::Confirm(const QString& question)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung"), question, QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    return dialogs_->Ask(box) == yes;
}

// The one place where errors end up: a failing command stops, its error is
// shown, and the program goes on with whatever the command had done.
void TfrmQuorbelMainForm::RunCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        ShowError("Memory ran out");
    } catch (const std::exception& error) {
        ShowError(error.what());
    }
    RegainFocus();
}

// Keys reach the window itself only when no widget in it has the focus: a
// cell editor closed while a menu had the keys, or a dialog closed where no
// window manager hands the focus back. The grid takes them, as the user
// meant them for it.
void TfrmQuorbelMainForm::keyPressEvent(QKeyEvent* event)
{
    // A menu bar left behind as the focus keeps nothing either; a key the
    // grid itself passed up arrives with the grid as the focus, and stops.
    QWidget* focus = focusWidget();
    if (focus && focus != menuBar() && focus->isVisible()) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    sgMergedSummary->setFocus(Qt::OtherFocusReason);
    QApplication::sendEvent(sgMergedSummary, event);
}

// Where no window manager hands the focus back once a dialog closes, the
// menus' access keys would stay dead until the user clicked the window. A
// window a command left open keeps it.
void TfrmQuorbelMainForm::RegainFocus()
{
    if (isVisible() && !QApplication::activeModalWidget())
        activateWindow();
}

void TfrmQuorbelMainForm::ShowError(std::string_view message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()),
                    ErrorBoxText(message), QMessageBox::Ok, this);
    dialogs_->Ask(box);
}

void TfrmQuorbelMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LocalFiles(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmQuorbelMainForm::LoadFilesLater(const QStringList& fileNames)
{
    QTimer::singleShot(0, this, [this, fileNames] { RunCommand([this, fileNames] { LoadFileList(fileNames); }); });
}

// The load runs once the drop has finished, so the file manager is not kept
// waiting while the files are read.
void TfrmQuorbelMainForm::dropEvent(QDropEvent* event)
{
    const QStringList fileNames = LocalFiles(*event->mimeData());
    if (fileNames.isEmpty())
        return;
    event->acceptProposedAction();
    LoadFilesLater(fileNames);
}
