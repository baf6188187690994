/*
 * Finds the file-name line edit of Qt's own dialog by its object name, and hides its completion
 * popup when the dialog finishes.
 */
#include "desktop/FileNameField.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>

QLineEdit* FileNameField(const QFileDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

void CloseCompletionWithDialog(QFileDialog& dialog)
{
    // The dialog is also the context object, so the connection ends when the dialog is destroyed.
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] {
        const QLineEdit* field = FileNameField(dialog);
        if (field && field->completer())
            field->completer()->popup()->hide();
    });
}
