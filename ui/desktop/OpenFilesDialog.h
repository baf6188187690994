#pragma once

#include <QFileDialog>
#include <QStringList>

// The open dialog gives every name typed into its file-name field, in the
// order typed, repeated ones too; a click in the list writes the names into
// that field. QFileDialog::selectedFiles() is no help here: while any row of
// the list is selected it gives the selected rows, which hold only existing,
// shown files, each once. A file that does not exist is for the load to
// report, with the system's reason, in the error box, not for the dialog to
// refuse.
class TOpenFilesDialog : public QFileDialog {
    Q_OBJECT

public:
    using QFileDialog::QFileDialog;

    // The files the dialog was last accepted with.
    const QStringList& ChosenFiles() const { return chosen_; }

public slots:
    void accept() override;

private:
    QStringList chosen_;
};
