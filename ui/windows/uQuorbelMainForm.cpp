#include "windows/uQuorbelMainForm.h"

#include "cells/ByteText.h"
#include "cells/PastedCells.h"
#include "desktop/DesignFont.h"
#include "desktop/DroppedFiles.h"
#include "desktop/FileNameField.h"
#include "desktop/FileSystemName.h"
#include "desktop/OpenFilesDialog.h"
#include "desktop/ProgramNotice.h"
#include "desktop/ProgramSettings.h"
#include "desktop/RecentLoads.h"
#include "desktop/RecentlyUsedList.h"
#include "desktop/Resources.h"
#include "desktop/UserDialogs.h"
#include "desktop/WindowPlacement.h"
#include "document/CellSearch.h"
#include "document/LoadProgress.h"
#include "document/SelectionBytes.h"
#include "files/SaveTarget.h"
#include "grid/MergedTableModel.h"
#include "grid/MergedTableView.h"
#include "messages/ErrorBoxText.h"
#include "messages/FailureText.h"
#include "table/LoadMemory.h"
#include "windows/ColumnSourcesWindow.h"
#include "windows/FilterBar.h"
#include "windows/FindBar.h"
#include "windows/ufrmQuorbelAbout.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <csignal>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace {

// How often the status bar tells how far a load, save or copy has come.
constexpr int kProgressMilliseconds = 100;
// A copy this small is made at once; a larger one is a job of its own.
constexpr std::uint64_t kCopyAtOnceBytes = 4 << 20;
constexpr std::int64_t kCopyAtOnceCells = 100'000;

QString NumberText(std::uint64_t number) { return QLocale(QLocale::English).toString(static_cast<qulonglong>(number)); }

QString MegabyteText(std::uint64_t bytes)
{
    return QCoreApplication::translate("TfrmQuorbelMainForm", "%1 MB").arg(NumberText((bytes + 500'000) / 1'000'000));
}

// The folder a name lies in, for a dialog to open there.
QString FolderOfFile(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(quorbel::FolderOf(fileName)));
}

// While the user answers a question, the table stays as it was asked about:
// files a load has read wait to be appended.
class THeldAppends {
public:
    explicit THeldAppends(TTableDocument& document) : document_(document) { document_.HoldAppends(true); }
    ~THeldAppends() { document_.HoldAppends(false); }
    THeldAppends(const THeldAppends&) = delete;
    THeldAppends& operator=(const THeldAppends&) = delete;

private:
    TTableDocument& document_;
};

}  // namespace

TfrmQuorbelMainForm::TfrmQuorbelMainForm(std::unique_ptr<TUserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs ? std::move(dialogs) : std::make_unique<TUserDialogs>())
{
    // A reader of a FIFO that goes away fails the save, with a box; the
    // signal would end the program and take the table with it.
    std::signal(SIGPIPE, SIG_IGN);
    UseResources();
    setObjectName(QStringLiteral("frmQuorbelMainForm"));
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 11));
    setWindowIcon(ProgramIcon());
    setMinimumSize(180, 180);
    resize(585, 382);
    PlaceOnScreen(*this);
    setAcceptDrops(true);
    CreateActions();
    CreateMenu();
    CreateToolBar();
    auto* centre = new QWidget(this);
    sgMergedSummary = new TMergedTableView(*new TMergedTableModel(document_, &document_), centre);
    sgMergedSummary->setObjectName(QStringLiteral("sgMergedSummary"));
    DescribeGrid();
    findBar_ = new TFindBar(centre);
    findBar_->hide();
    filterBar_ = new TFilterBar(centre);
    filterBar_->hide();
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sgMergedSummary, 1);
    layout->addWidget(findBar_);
    layout->addWidget(filterBar_);
    setCentralWidget(centre);
    CreateStatusBar();
    CreateFind();
    CreateFilter();
    connect(sgMergedSummary, &TMergedTableView::EditRefused, statusBar(),
            [bar = statusBar()](const QString& reason) { bar->showMessage(reason, 10000); });
    CreateFileDialogs();
    ShowRecentLoads();
    ConnectDocument();
    FormCreate();
}

// The grid reads the table until it is gone, and the table goes with this
// class, before the window's own teardown hides and deletes its children.
// The document's last signals, as its history empties, find no window.
TfrmQuorbelMainForm::~TfrmQuorbelMainForm()
{
    delete sgMergedSummary;
    document_.UndoStack().disconnect(this);
    document_.disconnect(this);
}

void TfrmQuorbelMainForm::FormCreate()
{
    // The mark of unsaved edits goes first, where it stays in sight however
    // narrow the title bar.
    setWindowTitle(QStringLiteral("[*]") + kProgramName + QStringLiteral("  ") + kProgramVersion + QStringLiteral("  ")
                   + kAuthorNotice);
    DeleteDataTable();
    acAboutScreen->trigger();
}

void TfrmQuorbelMainForm::CreateActions()
{
    auto* list = new QObject(this);
    list->setObjectName(QStringLiteral("ActionList1"));
    acLoadVeri = CreateAction(*list, "acLoadVeri", tr("LoadVeri"), QStringLiteral("load"),
                              &TfrmQuorbelMainForm::acLoadVeriExecute, QKeySequence(Qt::CTRL | Qt::Key_O));
    acSaveVeri = CreateAction(*list, "acSaveVeri", tr("SaveVeri"), QStringLiteral("save"),
                              &TfrmQuorbelMainForm::acSaveVeriExecute, QKeySequence(Qt::CTRL | Qt::Key_S));
    acClearDataTable = CreateAction(*list, "acClearDataTable", tr("ClearVeriData"), QStringLiteral("clear"),
                                    &TfrmQuorbelMainForm::acClearDataTableExecute);
    acAboutScreen = CreateAction(*list, "acAboutScreen", tr("About"), QStringLiteral("about"),
                                 &TfrmQuorbelMainForm::acAboutScreenExecute);
    acTerminateProgram =
        CreateAction(*list, "acTerminateProgram", tr("Terminate program"), QString(),
                     &TfrmQuorbelMainForm::acTerminateProgramExecute, QKeySequence(Qt::CTRL | Qt::Key_Q));
    acColumnSources = CreateAction(*list, "acColumnSources", tr("Column sources"), QString(),
                                   &TfrmQuorbelMainForm::acColumnSourcesExecute);
    // Before the edit actions, which enable them too.
    CreateRowActions(*list);
    acAddSourceColumn = CreateAction(*list, "acAddSourceColumn", tr("Add source column"), QString(),
                                     &TfrmQuorbelMainForm::acAddSourceColumnExecute);
    CreateEditActions(*list);
    for (QAction* action : {acLoadVeri, acSaveVeri, acTerminateProgram})
        addAction(action);
}

// The editing commands work where the grid is, wherever the focus is in
// the window; an open cell editor takes their keys for its own text first.
void TfrmQuorbelMainForm::CreateEditActions(QObject& list)
{
    acUndo = CreateAction(list, "acUndo", tr("Undo"), QString(), &TfrmQuorbelMainForm::acUndoExecute,
                          QKeySequence(Qt::CTRL | Qt::Key_Z));
    acRedo = CreateAction(list, "acRedo", tr("Redo"), QString(), &TfrmQuorbelMainForm::acRedoExecute);
    acRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    acCopy = CreateAction(list, "acCopy", tr("Copy"), QString(), &TfrmQuorbelMainForm::acCopyExecute,
                          QKeySequence(Qt::CTRL | Qt::Key_C));
    acPaste = CreateAction(list, "acPaste", tr("Paste"), QString(), &TfrmQuorbelMainForm::acPasteExecute,
                           QKeySequence(Qt::CTRL | Qt::Key_V));
    acDelete = CreateAction(list, "acDelete", tr("Delete"), QString(), &TfrmQuorbelMainForm::acDeleteExecute,
                            QKeySequence(Qt::Key_Delete));
    acDeleteColumns = CreateAction(list, "acDeleteColumns", tr("Delete columns"), QString(),
                                   &TfrmQuorbelMainForm::acDeleteColumnsExecute);
    acFind = CreateAction(list, "acFind", tr("Find"), QString(), &TfrmQuorbelMainForm::acFindExecute,
                          QKeySequence(Qt::CTRL | Qt::Key_F));
    QUndoStack& history = document_.UndoStack();
    connect(&history, &QUndoStack::canUndoChanged, this, &TfrmQuorbelMainForm::EnableChanges);
    connect(&history, &QUndoStack::canRedoChanged, this, &TfrmQuorbelMainForm::EnableChanges);
    EnableChanges();
    for (QAction* action : {acUndo, acRedo, acCopy, acPaste, acDelete, acFind})
        addAction(action);
}

void TfrmQuorbelMainForm::CreateRowActions(QObject& list)
{
    acDeleteRows =
        CreateAction(list, "acDeleteRows", tr("Delete rows"), QString(), &TfrmQuorbelMainForm::acDeleteRowsExecute);
    acSortAscending = CreateAction(list, "acSortAscending", tr("Sort ascending"), QString(),
                                   &TfrmQuorbelMainForm::acSortAscendingExecute);
    acSortDescending = CreateAction(list, "acSortDescending", tr("Sort descending"), QString(),
                                    &TfrmQuorbelMainForm::acSortDescendingExecute);
    acRemoveDuplicates = CreateAction(list, "acRemoveDuplicates", tr("Remove duplicate rows"), QString(),
                                      &TfrmQuorbelMainForm::acRemoveDuplicatesExecute);
    acFilter = CreateAction(list, "acFilter", tr("Filter"), QString(), &TfrmQuorbelMainForm::acFilterExecute);
}

QAction* TfrmQuorbelMainForm::CreateAction(QObject& list, const char* name, const QString& caption,
                                           const QString& image, THandler handler, const QKeySequence& key)
{
    auto* action = new QAction(caption, &list);
    action->setObjectName(QLatin1String(name));
    if (!image.isEmpty())
        action->setIcon(CommandIcon(image));
    if (!key.isEmpty())
        action->setShortcut(key);
    connect(action, &QAction::triggered, this,
            [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    return action;
}

// While a job reads the table, the commands that would change it wait; the
// status bar says why.
void TfrmQuorbelMainForm::EnableChanges()
{
    const bool free = !document_.Working();
    acUndo->setEnabled(free && document_.UndoStack().canUndo());
    acRedo->setEnabled(free && document_.UndoStack().canRedo());
    for (QAction* action : {acSaveVeri, acClearDataTable, acPaste, acDelete, acDeleteRows, acDeleteColumns,
                            acAddSourceColumn, acSortAscending, acSortDescending, acRemoveDuplicates})
        action->setEnabled(free);
}
// The menu entries carry captions of their own; each triggers its action.
void TfrmQuorbelMainForm::CreateMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* program = bar->addMenu(tr("&Program"));
    AddMenuEntry(*program, tr("&Terminate program"), acTerminateProgram);
    QMenu* file = bar->addMenu(tr("&File"));
    AddMenuEntry(*file, tr("&Load file(s)"), acLoadVeri);
    mnRecentFiles = file->addMenu(tr("&Recent files"));
    mnRecentFiles->setObjectName(QStringLiteral("mnRecentFiles"));
    file->addSeparator();
    AddMenuEntry(*file, tr("&Save result"), acSaveVeri);
    QMenu* edit = bar->addMenu(tr("&Edit"));
    AddMenuEntry(*edit, tr("&Undo"), acUndo);
    AddMenuEntry(*edit, tr("&Redo"), acRedo);
    edit->addSeparator();
    AddMenuEntry(*edit, tr("&Copy"), acCopy);
    AddMenuEntry(*edit, tr("&Paste"), acPaste);
    AddMenuEntry(*edit, tr("&Delete"), acDelete);
    AddMenuEntry(*edit, tr("Delete ro&ws"), acDeleteRows);
    AddMenuEntry(*edit, tr("Delete c&olumns"), acDeleteColumns);
    edit->addSeparator();
    AddMenuEntry(*edit, tr("&Find\u2026"), acFind);
    QMenu* data = bar->addMenu(tr("&Data"));
    AddMenuEntry(*data, tr("&Clear data table"), acClearDataTable);
    AddMenuEntry(*data, tr("Column &sources\u2026"), acColumnSources);
    data->addSeparator();
    AddMenuEntry(*data, tr("Sort &ascending"), acSortAscending);
    AddMenuEntry(*data, tr("Sort &descending"), acSortDescending);
    AddMenuEntry(*data, tr("Remove d&uplicate rows"), acRemoveDuplicates);
    AddMenuEntry(*data, tr("&Filter\u2026"), acFilter);
    AddMenuEntry(*data, tr("Add s&ource column\u2026"), acAddSourceColumn);
    QMenu* help = bar->addMenu(tr("?"));
    AddMenuEntry(*help, tr("&About"), acAboutScreen);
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
    AddToolButton(*bar, acLoadVeri, "btLoad", tr("Load file(s)"));
    AddToolButton(*bar, acSaveVeri, "btSave", tr("Save result"));
    QWidget* divider = bar->widgetForAction(bar->addSeparator());
    divider->setObjectName(QStringLiteral("ToolButton1"));
    divider->setFixedWidth(8);
    AddToolButton(*bar, acClearDataTable, "tbClearTable", tr("Clear data table"));
    addToolBar(Qt::TopToolBarArea, bar);
}

// The buttons show their images only; their tooltips name them as the menus
// do, never by the actions' own captions.
void TfrmQuorbelMainForm::AddToolButton(QToolBar& bar, QAction* action, const char* name, const QString& tip)
{
    bar.addAction(action);
    QWidget* button = bar.widgetForAction(action);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(30, 30);
    const QString key = action->shortcut().toString(QKeySequence::NativeText);
    button->setToolTip(key.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, key));
    button->setAccessibleName(tip);
}

// A screen reader names the grid and its headings, and tells where the
// current cell's row came from as the status bar does.
void TfrmQuorbelMainForm::DescribeGrid()
{
    sgMergedSummary->setAccessibleName(tr("Merged table"));
    sgMergedSummary->setAccessibleDescription(
        tr("The loaded files' rows, their columns merged by title; the status bar names the file and "
           "line of the current cell's row."));
    sgMergedSummary->horizontalHeader()->setAccessibleName(tr("Column titles"));
    sgMergedSummary->verticalHeader()->setAccessibleName(tr("Row labels"));
    connect(sgMergedSummary, &TMergedTableView::currentCellChanged, this, &TfrmQuorbelMainForm::ShowCurrentSource);
    connect(&document_, &TTableDocument::rowMoved, this, &TfrmQuorbelMainForm::ShowCurrentSource);
    connect(&document_, &TTableDocument::rowsReordered, this, &TfrmQuorbelMainForm::ShowCurrentSource);
}

void TfrmQuorbelMainForm::ShowCurrentSource()
{
    const auto& model = static_cast<const TMergedTableModel&>(*sgMergedSummary->model());
    const QString source = model.RowSourceText(sgMergedSummary->CurrentCell().row);
    lbCurrentSource->setText(source);
    lbCurrentSource->setAccessibleDescription(source);
}

// Each entry loads the files of one earlier Load again, in their order; the
// open dialog offers their folders.
void TfrmQuorbelMainForm::ShowRecentLoads()
{
    mnRecentFiles->clear();
    const std::vector<TLoadedFiles> loads = RecentLoads(*ProgramSettings());
    QStringList folders;
    int number = 0;
    for (const TLoadedFiles& files : loads) {
        QStringList names;
        QStringList paths;
        for (const std::string& file : files) {
            folders << FolderOfFile(file);
            names << LegibleText(std::filesystem::path(file).filename().string());
            paths << LegibleText(file);
        }
        const QString caption = QStringLiteral("&%1 %2").arg(++number % 10).arg(names.join(QStringLiteral(", ")));
        QAction* entry = mnRecentFiles->addAction(fontMetrics().elidedText(caption, Qt::ElideRight, 400));
        entry->setToolTip(paths.join(QLatin1Char('\n')));
        entry->setStatusTip(paths.join(QStringLiteral(", ")));
        connect(entry, &QAction::triggered, this, [this, files] { RunCommand([this, &files] { LoadFiles(files); }); });
    }
    folders.removeDuplicates();
    dlgOpenCasys->setHistory(folders);
    mnRecentFiles->setToolTipsVisible(true);
    mnRecentFiles->setEnabled(!loads.empty());
}

// Every load is one to come back to, from this program's menu or from the
// desktop's list of recent files.
void TfrmQuorbelMainForm::LoadFiles(std::vector<std::string> fileNames)
{
    RememberLoad(*ProgramSettings(), fileNames);
    AddToRecentlyUsed(fileNames);
    // Later, since the entry that started this load is one that goes.
    QMetaObject::invokeMethod(this, &TfrmQuorbelMainForm::ShowRecentLoads, Qt::QueuedConnection);
    document_.Load(std::move(fileNames));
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
    lbCurrentSource = new QLabel(bar);
    lbCurrentSource->setObjectName(QStringLiteral("lbCurrentSource"));
    lbCurrentSource->setAccessibleName(tr("Source of the current row"));
    bar->addWidget(lbCurrentSource, 1);
    lbRowsShown = new QLabel(bar);
    lbRowsShown->setObjectName(QStringLiteral("lbRowsShown"));
    lbRowsShown->setAccessibleName(tr("Rows shown"));
    lbRowsShown->hide();
    bar->addPermanentWidget(lbRowsShown);
    btCancelLoad = new QToolButton(bar);
    btCancelLoad->setObjectName(QStringLiteral("btCancelLoad"));
    btCancelLoad->setText(tr("Cancel"));
    btCancelLoad->setAutoRaise(true);
    btCancelLoad->hide();
    connect(btCancelLoad, &QToolButton::clicked, this, &TfrmQuorbelMainForm::StopWork);
    bar->addPermanentWidget(btCancelLoad);
    escapeStopsWork_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escapeStopsWork_->setEnabled(false);
    connect(escapeStopsWork_, &QShortcut::activated, this, &TfrmQuorbelMainForm::StopWork);
    progressTicker_ = new QTimer(this);
    progressTicker_->setInterval(kProgressMilliseconds);
    connect(progressTicker_, &QTimer::timeout, this, &TfrmQuorbelMainForm::ShowProgress);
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
    connect(escapeStopsFind_, &QShortcut::activated, this, [this] { StopFind(tr("Search stopped.")); });
    connect(search_, &TCellSearch::progress, this, [this](std::int64_t done, std::int64_t rows) {
        const QLocale english(QLocale::English);
        statusBar()->showMessage(
            tr("Searching: %1 of %2 rows looked at (Esc stops)")
                .arg(english.toString(static_cast<qlonglong>(done)), english.toString(static_cast<qlonglong>(rows))));
    });
    connect(search_, &TCellSearch::found, this, [this](TCellSearch::Index c, TCellSearch::Index r) {
        StopFind(QString());
        sgMergedSummary->GoTo(sgMergedSummary->Coordinates().GridCell(c, r));
    });
    connect(search_, &TCellSearch::notFound, this,
            [this] { StopFind(tr("\"%1\" was not found.").arg(findBar_->Wanted())); });
}

void TfrmQuorbelMainForm::CreateFileDialogs()
{
    dlgOpenCasys = new TOpenFilesDialog(this);
    dlgOpenCasys->setObjectName(QStringLiteral("dlgOpenCasys"));
    dlgOpenCasys->setAcceptMode(QFileDialog::AcceptOpen);
    dlgOpenCasys->setFileMode(QFileDialog::ExistingFiles);
    // Compressed exports are read as their text, whatever their name.
    dlgOpenCasys->setNameFilters(
        {tr("Text files (*.txt)"), tr("Compressed text files (*.gz *.zst *.xz *.bz2)"), tr("All files (*)")});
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
    // The name typed chooses the compression; these only show the files.
    dlgSaveCasys->setNameFilters(
        {tr("All files (*)"), tr("Tab-separated, gzip (*.gz)"), tr("Tab-separated, zstd (*.zst)")});
    dlgSaveCasys->setOption(QFileDialog::DontUseNativeDialog);
    CloseCompletionWithDialog(*dlgSaveCasys);
}

void TfrmQuorbelMainForm::ConnectDocument()
{
    connect(&document_, &TTableDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(&document_, &TTableDocument::loadsChanged, this, &TfrmQuorbelMainForm::ShowProgress);
    connect(&document_, &TTableDocument::workChanged, this, &TfrmQuorbelMainForm::WorkChanged);
    connect(&document_, &TTableDocument::failed, this, [this](const std::string& message) {
        closeWhenSaved_ = false;
        ShowError(message);
        RegainFocus();
    });
    connect(&document_, &TTableDocument::stopped, this,
            [this] { statusBar()->showMessage(document_.StoppedText(), 10000); });
    connect(&document_, &TTableDocument::duplicatesRemoved, this, [this](std::uint64_t count) {
        statusBar()->showMessage(count == 0 ? tr("No row equals an earlier one.")
                                            : tr("%1 duplicate row(s) removed.").arg(NumberText(count)),
                                 10000);
    });
    connect(&document_, &TTableDocument::saved, this, &TfrmQuorbelMainForm::Saved);
    connect(&document_, &TTableDocument::copied, this, &TfrmQuorbelMainForm::Copied);
}

bool TfrmQuorbelMainForm::Working() const { return document_.Loading() || document_.Working(); }

void TfrmQuorbelMainForm::DeleteDataTable() { document_.Clear(); }

void TfrmQuorbelMainForm::acLoadVeriExecute()
{
    const QStringList fileNames = [this] {
        const THeldAppends held(document_);
        return dialogs_->ChooseFiles(*dlgOpenCasys);
    }();
    // Esc must reach the window during the load, not only after it.
    RegainFocus();
    std::vector<std::string> names;
    for (const QString& name : fileNames)
        names.push_back(FileSystemName(name));
    if (!names.empty())
        LoadFiles(std::move(names));
}

// Esc and the Cancel button stop what the status bar tells of: the save or
// copy first, then the loads.
void TfrmQuorbelMainForm::StopWork()
{
    if (document_.Working())
        document_.StopWork();
    else
        document_.StopLoads();
}

// The status bar tells of the job and the load running, and offers to stop
// them while any runs.
void TfrmQuorbelMainForm::ShowProgress()
{
    const bool working = Working();
    btCancelLoad->setVisible(working);
    escapeStopsWork_->setEnabled(working);
    if (!working) {
        progressTicker_->stop();
        statusBar()->clearMessage();
        return;
    }
    if (!progressTicker_->isActive())
        progressTicker_->start();
    const TJob& work = document_.Work();
    const QString text = work.Running()
        ? JobText(document_.WorkName(), work.Progress().Done(), work.Progress().Total(), work.Elapsed())
        : document_.LoadText();
    if (text != statusBar()->currentMessage())
        statusBar()->showMessage(text);
}

void TfrmQuorbelMainForm::WorkChanged()
{
    EnableChanges();
    ShowProgress();
}

void TfrmQuorbelMainForm::acSaveVeriExecute()
{
    sgMergedSummary->FinishEditing();
    const THeldAppends held(document_);
    if (document_.Loading() && !SaveWhatIsLoaded())
        return;
    if (!document_.FileName().empty())
        dlgSaveCasys->setDirectory(FolderOfFile(document_.FileName()));
    const QString fileName = dialogs_->ChooseFiles(*dlgSaveCasys).value(0);
    if (fileName.isEmpty())
        return;
    // Asked of the name's own bytes, which a text may not spell.
    std::string target = FileSystemName(fileName);
    std::error_code unknown;
    const auto existing = std::filesystem::status(target, unknown);
    if (std::filesystem::exists(existing) && !std::filesystem::is_directory(existing)
        && !Confirm(tr("File exists! Overwrite?")))
        return;
    // The writer replaces a file only once the new one is complete, so a
    // failed save leaves the old file as it was; a FIFO or device that the
    // user agreed to overwrite it writes into, as the shell would.
    document_.Save(std::move(target));
}

// What a load has not appended yet would be missing from the file.
bool TfrmQuorbelMainForm::SaveWhatIsLoaded()
{
    return Confirm(tr("The load is not finished: %1 of %2 files are in the table. Save what is there?")
                       .arg(document_.FilesAppended())
                       .arg(document_.FilesNamed()),
                   false);
}

void TfrmQuorbelMainForm::Saved()
{
    const QString savedTo = tr("Saved to %1.").arg(LegibleText(document_.FileName()));
    statusBar()->showMessage(document_.Table().RowOrder().Filtering() ? savedTo + QLatin1Char(' ')
                                     + tr("Every row went into it, those the filter hides too.")
                                                                      : savedTo,
                             10000);
    AddToRecentlyUsed(document_.FileName());
    if (closeWhenSaved_)
        close();
}

void TfrmQuorbelMainForm::acClearDataTableExecute()
{
    if (Confirm(tr("This will delete all results !  Continue ?")))
        DeleteDataTable();
}

void TfrmQuorbelMainForm::acAboutScreenExecute()
{
    QPointer<TfrmQuorbelAbout> about = new TfrmQuorbelAbout(this);
    const auto release = qScopeGuard([&about] { delete about.data(); });
    about->exec();
}

void TfrmQuorbelMainForm::acTerminateProgramExecute() { close(); }

// Typed work is never lost without a word: edits that no save has written
// are saved first, or given up, as the user answers. A save under way ends
// the program once it is done, and keeps it open when it fails.
void TfrmQuorbelMainForm::closeEvent(QCloseEvent* event)
{
    sgMergedSummary->FinishEditing();
    if (document_.Saving()) {
        closeWhenSaved_ = true;
        statusBar()->showMessage(tr("The program ends once the table is saved; Esc stops the save."));
        return event->ignore();
    }
    if (document_.Modified()) {
        switch (AskToSaveChanges()) {
        case TCloseAnswer::Cancel:
            return event->ignore();
        case TCloseAnswer::Save:
            event->ignore();
            closeWhenSaved_ = true;
            return acSaveVeri->trigger();
        case TCloseAnswer::Discard:
            break;
        }
    }
    // What the jobs still do is for a table that goes with the window.
    document_.StopLoads();
    document_.StopWork();
    event->accept();
}

TfrmQuorbelMainForm::TCloseAnswer TfrmQuorbelMainForm::AskToSaveChanges()
{
    QMessageBox box(QMessageBox::Warning, tr("Warnung"), tr("Save the changes?"), QMessageBox::NoButton, this);
    box.setInformativeText(tr("The table holds edits that no save has written."));
    QPushButton* save = box.addButton(tr("&Save"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    const THeldAppends held(document_);
    QAbstractButton* answer = dialogs_->Ask(box);
    if (answer == save)
        return TCloseAnswer::Save;
    return answer == discard ? TCloseAnswer::Discard : TCloseAnswer::Cancel;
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

TCellRectangle TfrmQuorbelMainForm::SelectedCells() const
{
    const auto [topLeft, bottomRight] = sgMergedSummary->SelectedRange();
    return sgMergedSummary->Coordinates().TableArea(topLeft, bottomRight);
}

// A small range goes onto the clipboard at once; a large one is put
// together on the job's thread, once it is known to fit into memory.
void TfrmQuorbelMainForm::acCopyExecute()
{
    const TCellRectangle area = SelectedCells();
    const std::int64_t cells = (area.right - area.left + 1) * (area.bottom - area.top + 1);
    const std::uint64_t size = SelectionSize(document_.Table(), area);
    if (cells <= kCopyAtOnceCells && size <= kCopyAtOnceBytes)
        return Copied(SelectionBytes(document_.Table(), area, size));
    if (document_.Working()) {
        statusBar()->showMessage(tr("Copying waits until %1 is done.").arg(document_.WorkName().toLower()), 10000);
        return;
    }
    const std::optional<std::uint64_t> available = quorbel::AvailableMemory()();
    if (available && size > *available)
        throw quorbel::EQuorbelError(tr("Copying the selection needs about %1 of memory, but only %2 are free. "
                                        "File > Save result writes the table without that.")
                                         .arg(MegabyteText(size), MegabyteText(*available))
                                         .toStdString());
    document_.Copy(area, size);
}

void TfrmQuorbelMainForm::Copied(const QByteArray& text)
{
    // The same bytes, shared, under both names: Qt's own readers ask for
    // the first, other programs on X11 reach the text only through the
    // second.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"), text);
    data->setData(QStringLiteral("text/plain"), text);
    QGuiApplication::clipboard()->setMimeData(data);
}

void TfrmQuorbelMainForm::acPasteExecute()
{
    sgMergedSummary->FinishEditing();
    const auto& model = static_cast<const TMergedTableModel&>(*sgMergedSummary->model());
    if (const std::optional<QString> refused = model.EditRefused()) {
        statusBar()->showMessage(*refused, 10000);
        return;
    }
    const TGridCell cell = sgMergedSummary->CurrentCell();
    const TGridCoordinates coordinates = sgMergedSummary->Coordinates();
    const std::int64_t leftOut = document_.Paste(coordinates.TableColumn(cell.column), coordinates.TableRow(cell.row),
                                                 PastedCells(QGuiApplication::clipboard()->text().toStdString()));
    if (leftOut == 0)
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(tr("%1 pasted cell(s) did not fit into the table and were left out.")
                                     .arg(NumberText(static_cast<std::uint64_t>(leftOut))),
                                 10000);
}
// A window of its own over the table, which it blocks while open: only its
// own Join changes the table meanwhile, after which it shows it anew.
void TfrmQuorbelMainForm::acColumnSourcesExecute()
{
    std::vector<std::string> fileNames;
    quorbel::TColumnSources sources = document_.Table().Sources(fileNames);
    const auto join = [this](TColumnSourcesWindow& window, const std::vector<std::size_t>& columns) {
        RunCommand([this, &columns] {
            document_.JoinColumns(std::vector<TTableDocument::Index>(columns.begin(), columns.end()));
        });
        std::vector<std::string> names;
        quorbel::TColumnSources now = document_.Table().Sources(names);
        window.ShowSources(std::move(names), std::move(now));
    };
    auto* window = new TColumnSourcesWindow(std::move(fileNames), std::move(sources), join, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::WindowModal);
    connect(window, &QDialog::finished, this, &TfrmQuorbelMainForm::RegainFocus);
    document_.HoldAppends(true);
    connect(window, &QDialog::finished, &document_, [this] { document_.HoldAppends(false); });
    PlaceOnScreen(*window);
    window->show();
    window->raise();
    window->activateWindow();
}

void TfrmQuorbelMainForm::acFindExecute() { findBar_->Open(); }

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
    const TGridCell cell = sgMergedSummary->CurrentCell();
    const TGridCoordinates coordinates = sgMergedSummary->Coordinates();
    escapeStopsFind_->setEnabled(true);
    statusBar()->showMessage(tr("Searching\u2026"));
    search_->Start(TCellMatch(findBar_->Wanted(), findBar_->MatchCase(), findBar_->WholeCell()),
                   coordinates.TableColumn(cell.column), coordinates.TableRow(cell.row), forward);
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

// The title is asked first, "Source" offered; the document refuses one that
// the table has already.
void TfrmQuorbelMainForm::acAddSourceColumnExecute()
{
    if (document_.Table().ColCount() <= 1)
        throw quorbel::EQuorbelError(
            tr("Load files first: the empty table has no rows to name files in.").toStdString());
    sgMergedSummary->FinishEditing();
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgSourceColumnTitle"));
    dialog.setWindowTitle(tr("Add source column"));
    dialog.setLabelText(tr("Title of the last column, which names the file of each row:"));
    dialog.setTextValue(tr("Source"));
    const THeldAppends held(document_);
    if (dialogs_->AskText(dialog))
        document_.AddSourceColumn(dialog.textValue().toStdString());
}

void TfrmQuorbelMainForm::acDeleteExecute()
{
    sgMergedSummary->FinishEditing();
    document_.Delete(SelectedCells());
}

quorbel::TMergedTable::Index TfrmQuorbelMainForm::CurrentTableColumn() const
{
    return sgMergedSummary->Coordinates().TableColumn(sgMergedSummary->CurrentCell().column);
}

bool TfrmQuorbelMainForm::RowOrderRefused(bool whileFiltering)
{
    sgMergedSummary->FinishEditing();
    const std::optional<QString> refused = document_.OrderRefused(whileFiltering);
    if (refused)
        statusBar()->showMessage(*refused, 10000);
    return refused.has_value();
}

// The rows the selection reaches go whole, however few of their cells it
// covers.
void TfrmQuorbelMainForm::acDeleteRowsExecute()
{
    if (RowOrderRefused(true))
        return;
    const TCellRectangle area = SelectedCells();
    document_.DeleteRows(area.top, area.bottom);
}

void TfrmQuorbelMainForm::acSortAscendingExecute()
{
    if (!RowOrderRefused())
        document_.Sort(CurrentTableColumn(), false);
}

void TfrmQuorbelMainForm::acSortDescendingExecute()
{
    if (!RowOrderRefused())
        document_.Sort(CurrentTableColumn(), true);
}

void TfrmQuorbelMainForm::acRemoveDuplicatesExecute()
{
    if (!RowOrderRefused())
        document_.RemoveDuplicates();
}

// The bar offers the columns and files the table has now.
void TfrmQuorbelMainForm::acFilterExecute()
{
    OfferFilterChoices(static_cast<int>(sgMergedSummary->CurrentCell().column));
    filterBar_->Open();
}

void TfrmQuorbelMainForm::OfferFilterChoices(int current)
{
    const quorbel::TMergedTable& table = document_.Table();
    QStringList columns;
    for (quorbel::TMergedTable::Index c = table.FixedCols(); c < table.ColCount(); ++c)
        columns << LegibleText(table.Cell(c, 0));
    std::vector<std::string> fileNames;
    table.Sources(fileNames);
    QStringList files;
    for (const std::string& name : fileNames)
        files << LegibleText(name);
    filterBar_->Offer(columns, current, files);
}

void TfrmQuorbelMainForm::CreateFilter()
{
    connect(filterBar_, &TFilterBar::filterRequested, this, [this] { RunCommand([this] { Filter(); }); });
    connect(filterBar_, &TFilterBar::showAllRequested, this, [this] {
        if (!RowOrderRefused(true))
            document_.ShowAll();
    });
    connect(&document_, &TTableDocument::rowsReordered, this, &TfrmQuorbelMainForm::ShowRowsShown);
    connect(&document_, &TTableDocument::reshaped, this, &TfrmQuorbelMainForm::ShowRowsShown);
    // An open bar names the columns and files the table has now, not those
    // it had when it opened.
    const auto offerAgain = [this] {
        if (filterBar_->isVisible())
            OfferFilterChoices(filterBar_->Column());
    };
    connect(&document_, &TTableDocument::reshaped, this, offerAgain);
    connect(&document_, &TTableDocument::columnMoved, this, offerAgain);
    connect(&document_, &TTableDocument::columnsRemoved, this, offerAgain);
    connect(&document_, &TTableDocument::columnsInserted, this, offerAgain);
}

void TfrmQuorbelMainForm::Filter()
{
    if (RowOrderRefused(true))
        return;
    const quorbel::TMergedTable& table = document_.Table();
    TRowFilter filter;
    filter.kind = filterBar_->Kind();
    filter.column = sgMergedSummary->Coordinates().TableColumn(filterBar_->Column());
    if (filter.kind == TRowFilter::TKind::Holds)
        filter.match.emplace(filterBar_->Wanted(), filterBar_->MatchCase(), filterBar_->WholeCell());
    std::vector<std::string> fileNames;
    table.Sources(fileNames);
    if (filterBar_->Column() < 0 || filter.column >= table.ColCount())
        return;
    if (filter.kind == TRowFilter::TKind::FromFile) {
        if (filterBar_->File() < 0 || static_cast<std::size_t>(filterBar_->File()) >= fileNames.size())
            return;
        filter.fileName = fileNames[static_cast<std::size_t>(filterBar_->File())];
    }
    document_.Filter(std::move(filter));
}

void TfrmQuorbelMainForm::ShowRowsShown()
{
    const quorbel::TRowOrder& rows = document_.Table().RowOrder();
    lbRowsShown->setVisible(rows.Filtering());
    if (rows.Filtering())
        lbRowsShown->setText(tr("%1 of %2 rows shown").arg(NumberText(rows.Count()), NumberText(rows.Every().Count())));
}

// Every column that the selection touches goes, whichever of its rows are
// selected.
void TfrmQuorbelMainForm::acDeleteColumnsExecute()
{
    sgMergedSummary->FinishEditing();
    const TCellRectangle area = SelectedCells();
    document_.DeleteColumns(area.left, area.right);
}

// Yes only for "&Ja": "&Nein", Esc and the title bar's close button all
// leave things as they are.
bool TfrmQuorbelMainForm::Confirm(const QString& question, bool yesByDefault)
{
    QMessageBox box(QMessageBox::Warning, tr("Warnung"), question, QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(tr("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(tr("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yesByDefault ? yes : no);
    box.setEscapeButton(no);
    const THeldAppends held(document_);
    return dialogs_->Ask(box) == yes;
}

// The one place where errors end up: a failing command stops, its error is
// shown, and the program goes on with whatever the command had done.
void TfrmQuorbelMainForm::RunCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        ShowError(FailureText(error));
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
    if (!DroppedFiles(*event->mimeData()).empty())
        event->acceptProposedAction();
}

void TfrmQuorbelMainForm::LoadFilesLater(std::vector<std::string> fileNames)
{
    QTimer::singleShot(0, this, [this, fileNames = std::move(fileNames)]() mutable {
        RunCommand([this, &fileNames] { LoadFiles(std::move(fileNames)); });
    });
}

// The load runs once the drop has finished, so the file manager is not kept
// waiting while the files are read.
void TfrmQuorbelMainForm::dropEvent(QDropEvent* event)
{
    std::vector<std::string> fileNames = DroppedFiles(*event->mimeData());
    if (fileNames.empty())
        return;
    event->acceptProposedAction();
    LoadFilesLater(std::move(fileNames));
}
