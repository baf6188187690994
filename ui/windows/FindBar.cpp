/*
 * Builds the find bar on TTableBar with Previous and Next after the text. Enter and Next emit
 * findRequested(true), Previous emits findRequested(false); F3 and Shift+F3 are window shortcuts
 * that the tips only name.
 */
#include "windows/FindBar.h"

#include <QLineEdit>
#include <QToolButton>

TFindBar::TFindBar(QWidget* parent)
    : TTableBar({"FindBar", "edFind", "cbMatchCase", "cbWholeCell", "btCloseFind"}, parent)
{
    setAccessibleName(tr("Find bar"));
    Text().setAccessibleName(tr("Find"));
    Text().setAccessibleDescription(tr("The text to find in the table's cells"));
    QToolButton* next = Button("btFindNext", tr("Next"), tr("Next match (F3)"));
    QToolButton* previous = Button("btFindPrevious", tr("Previous"), tr("Previous match (Shift+F3)"));
    // Nothing goes before the text field.
    Lay(tr("Find:"), {}, {previous, next});
    connect(&Text(), &QLineEdit::returnPressed, this, [this] { emit findRequested(true); });
    connect(next, &QToolButton::clicked, this, [this] { emit findRequested(true); });
    connect(previous, &QToolButton::clicked, this, [this] { emit findRequested(false); });
}
