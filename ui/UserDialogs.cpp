/*
 * Runs a file dialog or message box until closed; a cancelled file dialog yields no files.
 */
#include "UserDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

QStringList TUserDialogs::ChooseFiles(QFileDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QAbstractButton* TUserDialogs::Ask(QMessageBox& box)
{
    box.exec();
    return box.clickedButton();
}
