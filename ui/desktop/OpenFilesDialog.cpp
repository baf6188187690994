#include "desktop/OpenFilesDialog.h"

#include "desktop/FileNameField.h"
#include "desktop/TypedFileNames.h"

#include <QFileInfo>
#include <QLineEdit>

void TOpenFilesDialog::accept()
{
    QLineEdit* field = FileNameField(*this);
    const QStringList names = TypedFileNames(field->text());
    if (names.isEmpty()) {
        // Nothing typed: Qt's own way, which goes into a folder picked in
        // the list.
        chosen_ = selectedFiles();
        QFileDialog::accept();
        return;
    }
    QStringList files;
    for (const QString& name : names)
        files << TypedFilePath(name, directory());
    // A folder among the names is gone into, as Qt's dialog does.
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            field->clear();
            return;
        }
    }
    chosen_ = files;
    QDialog::accept();
}
