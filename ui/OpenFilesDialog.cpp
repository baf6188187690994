/*
 * If any chosen file is missing, the dialog closes through QDialog::accept, bypassing
 * QFileDialog's own existence check.
 */
#include "OpenFilesDialog.h"

#include <QFileInfo>

#include <algorithm>

void TOpenFilesDialog::accept()
{
    const QStringList files = selectedFiles();
    const bool anyMissing =
        std::any_of(files.begin(), files.end(), [](const QString& file) { return !QFileInfo::exists(file); });
    if (anyMissing)
        QDialog::accept();
    else
        QFileDialog::accept();
}
