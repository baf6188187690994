#pragma once

#include "FileBlock.h"
#include "MergedTable.h"
#include "TableDocument.h"
#include "TextFile.h"
#include "UserDialogs.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class TCellSearch;
class TFindBar;
class QFileDialog;
class QMenu;
class QShortcut;
class QTimer;
class QToolBar;
class QToolButton;
class TMergedTableView;

// The program's main window: menu bar, toolbar, the grid that is the merged
// table, and the status bar. Five actions carry every command; the engine's
// operations are methods of the window.
class TfrmQuorbelMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Shows the about window, modally, before it returns.
    explicit TfrmQuorbelMainForm(std::unique_ptr<TUserDialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~TfrmQuorbelMainForm() override;

    void GetFileOfList(const std::string& fileName, quorbel::T2dVariantArrayString& block, int titleLine,
                       int firstDataLine, const quorbel::TReadProgress& progress = {}) const;
    void WriteSingleFileToStringGrid(quorbel::T2dVariantArrayString block);
    void DeleteDataTable();

    // Loads the files as the Load command loads those chosen in its dialog,
    // errors shown in the error box, once control is back in the event loop.
    void LoadFilesLater(const QStringList& fileNames);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using THandler = void (TfrmQuorbelMainForm::*)();
    struct TRunningLoad;

    void FormCreate();
    void CreateActions();
    QAction* CreateAction(QObject& list, const char* name, const QString& caption, const QString& image,
                          THandler handler);
    void CreateEditActions(QObject& list);
    void CreateMenu();
    void AddMenuEntry(QMenu& menu, const QString& caption, QAction* action);
    void CreateToolBar();
    void AddToolButton(QToolBar& bar, QAction* action, const char* name);
    void CreateStatusBar();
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
    void acFindExecute();
    void acColumnSourcesExecute();
    void CreateFind();
    void Find(bool forward);
    void StopFind(const QString& message);

    void LoadFileList(const QStringList& fileNames);
    std::shared_ptr<const quorbel::TTextFile> ReadInBackground(const std::string& fileName,
                                                               const quorbel::TReadProgress& progress) const;
    void StopLoads();
    void ShowLoads();
    bool Confirm(const QString& question);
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
    QAction* acFind = nullptr;
    QAction* acColumnSources = nullptr;
    TFindBar* findBar_ = nullptr;
    TCellSearch* search_ = nullptr;
    QShortcut* escapeStopsFind_ = nullptr;
    // The loads running, the innermost last: a load started while another
    // waits for a file runs to its end before the other goes on.
    std::vector<TRunningLoad*> loads_;
    QTimer* loadTicker_ = nullptr;
    QToolButton* btCancelLoad = nullptr;
    QShortcut* escapeStopsLoads_ = nullptr;
};
