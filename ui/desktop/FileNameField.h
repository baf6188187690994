#pragma once

class QFileDialog;
class QLineEdit;

// The file-name field of Qt's own file dialog.
QLineEdit* FileNameField(const QFileDialog& dialog);

// Where no window manager closes it, the completion list under the file-name
// field outlives its dialog, over the main window, and takes the next keys
// there; this makes it close with the dialog.
void CloseCompletionWithDialog(QFileDialog& dialog);
