#pragma once

#include "desktop/UserDialogs.h"
#include "document/TableDocument.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class TCellSearch;
class TFilterBar;
class TFindBar;
class QFileDialog;
class QLabel;
class QMenu;
class QShortcut;
class QTimer;
class QToolBar;
class QToolButton;
class TMergedTableView;

// The program's main window: menu bar, toolbar, the grid that is the merged
// table, and the status bar. Each command is an action whose handler is
// named after it (acLoadVeriExecute); the handlers hand the table's changes
// to the document, which does them, records them for undo and announces
// them to the grid.
class TfrmQuorbelMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Shows the about window, modally, before it returns.
    explicit TfrmQuorbelMainForm(std::unique_ptr<TUserDialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~TfrmQuorbelMainForm() override;

    void DeleteDataTable();

    // Loads the files, named as the file system's bytes, as the Load command
    // loads those chosen in its dialog, errors shown in the error box, once
    // control is back in the event loop.
    void LoadFilesLater(std::vector<std::string> fileNames);
    // Whether a load, save or copy is still at work.
    bool Working() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using THandler = void (TfrmQuorbelMainForm::*)();

    void FormCreate();
    void CreateActions();
    QAction* CreateAction(QObject& list, const char* name, const QString& caption, const QString& image,
                          THandler handler, const QKeySequence& key = {});
    void CreateEditActions(QObject& list);
    void CreateMenu();
    void AddMenuEntry(QMenu& menu, const QString& caption, QAction* action);
    void CreateToolBar();
    void AddToolButton(QToolBar& bar, QAction* action, const char* name, const QString& tip);
    void CreateStatusBar();
    void DescribeGrid();
    void ShowCurrentSource();
    void ShowRecentLoads();
    void LoadFiles(std::vector<std::string> fileNames);
    void CreateFileDialogs();

    void acLoadVeriExecute();
    void acSaveVeriExecute();
    void acClearDataTableExecute();
    void acAboutScreenExecute();
    void acTerminateProgramExecute();
    void acUndoExecute();
    void acRedoExecute();
    void acCopyExecute();
    void acPasteExecute();
    void acDeleteExecute();
    void acDeleteColumnsExecute();
    void acFindExecute();
    void acColumnSourcesExecute();
    void acDeleteRowsExecute();
    void acSortAscendingExecute();
    void acSortDescendingExecute();
    void acRemoveDuplicatesExecute();
    void CreateRowActions(QObject& list);
    bool RowOrderRefused(bool whileFiltering = false);
    quorbel::TMergedTable::Index CurrentTableColumn() const;
    void acFilterExecute();
    void CreateFilter();
    void OfferFilterChoices(int current);
    void Filter();
    void ShowRowsShown();
    void acAddSourceColumnExecute();
    void CreateFind();
    void Find(bool forward);
    void StopFind(const QString& message);

    void ConnectDocument();
    bool SaveWhatIsLoaded();
    void Copied(const QByteArray& text);
    void Saved();
    void WorkChanged();
    void StopWork();
    void ShowProgress();
    void EnableChanges();
    bool Confirm(const QString& question, bool yesByDefault = true);
    enum class TCloseAnswer { Save, Discard, Cancel };
    TCloseAnswer AskToSaveChanges();
    TCellRectangle SelectedCells() const;
    void RunCommand(const std::function<void()>& command);
    void RegainFocus();
    void ShowError(std::string_view message);

    std::unique_ptr<TUserDialogs> dialogs_;
    TTableDocument document_;
    TMergedTableView* sgMergedSummary = nullptr;
    QFileDialog* dlgOpenCasys = nullptr;
    QFileDialog* dlgSaveCasys = nullptr;
    QAction* acLoadVeri = nullptr;
    QAction* acSaveVeri = nullptr;
    QAction* acClearDataTable = nullptr;
    QAction* acAboutScreen = nullptr;
    QAction* acTerminateProgram = nullptr;
    QAction* acUndo = nullptr;
    QAction* acRedo = nullptr;
    QAction* acCopy = nullptr;
    QAction* acPaste = nullptr;
    QAction* acDelete = nullptr;
    QAction* acDeleteColumns = nullptr;
    QAction* acFind = nullptr;
    QAction* acColumnSources = nullptr;
    QAction* acDeleteRows = nullptr;
    QAction* acSortAscending = nullptr;
    QAction* acSortDescending = nullptr;
    QAction* acRemoveDuplicates = nullptr;
    QAction* acFilter = nullptr;
    TFilterBar* filterBar_ = nullptr;
    QLabel* lbRowsShown = nullptr;
    QAction* acAddSourceColumn = nullptr;
    TFindBar* findBar_ = nullptr;
    TCellSearch* search_ = nullptr;
    QShortcut* escapeStopsFind_ = nullptr;
    QTimer* progressTicker_ = nullptr;
    QToolButton* btCancelLoad = nullptr;
    QLabel* lbCurrentSource = nullptr;
    QMenu* mnRecentFiles = nullptr;
    QShortcut* escapeStopsWork_ = nullptr;
    // The user closed the window with changes to save: it closes once they
    // are saved.
    bool closeWhenSaved_ = false;
};
