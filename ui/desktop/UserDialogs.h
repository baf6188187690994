#pragma once

#include <QStringList>

class QAbstractButton;
class QFileDialog;
class QInputDialog;
class QMessageBox;

// Every modal question the main window puts to its user passes through here,
// fully set up; tests answer in place of a person.
class TUserDialogs {
public:
    virtual ~TUserDialogs() = default;

    // The names chosen in the dialog; none when the user cancels.
    virtual QStringList ChooseFiles(QFileDialog& dialog);

    // The button that closed the box; its escape button when it was closed
    // by the title bar's button.
    virtual QAbstractButton* Ask(QMessageBox& box);

    // Whether the user gave the dialog a text and accepted it.
    virtual bool AskText(QInputDialog& dialog);
};
