#pragma once

#include <QFileDialog>

// The open dialog takes a typed name as it stands: a file that does not
// exist is for the load to report, with the system's reason, in the error
// box, not for the dialog to refuse.
class TOpenFilesDialog : public QFileDialog {
    Q_OBJECT

public:
    using QFileDialog::QFileDialog;

public slots:
    void accept() override;
};
