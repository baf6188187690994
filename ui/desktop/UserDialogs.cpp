/*
 * Default answers for the dialog hooks: each runs its dialog modally, placing file and text
 * dialogs on screen first, and reports how it ended.
 */
#include "desktop/UserDialogs.h"

#include "desktop/OpenFilesDialog.h"
#include "desktop/WindowPlacement.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

QStringList TUserDialogs::ChooseFiles(QFileDialog& dialog)
{
    PlaceOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // TOpenFilesDialog's own list keeps every typed name; any other file dialog gives its
    // selectedFiles.
    if (const auto* open = qobject_cast<const TOpenFilesDialog*>(&dialog))
        return open->ChosenFiles();
    return dialog.selectedFiles();
}

bool TUserDialogs::AskText(QInputDialog& dialog)
{
    PlaceOnScreen(dialog);
    return dialog.exec() == QDialog::Accepted;
}

QAbstractButton* TUserDialogs::Ask(QMessageBox& box)
{
    // The return value of exec is not used; clickedButton tells which button closed the box.
    box.exec();
    return box.clickedButton();
}
