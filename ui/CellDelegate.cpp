/*
 * Gives each grid cell a frameless line editor that passes its text to the model on every edit,
 * using the role that matches how the cell showed.
 */
#include "CellDelegate.h"

#include "MergedTableModel.h"

#include <QLineEdit>

namespace {

const char kLatin1[] = "quorbelLatin1";

}  // namespace

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The line editor's own limit, 32767 characters, would cut a longer cell
    // short as soon as a key is typed.
    editor->setMaxLength(static_cast<int>(kEditableBytes));
    // The cell's Latin1Role value is read when the editor opens and kept on it, so setModelData
    // can choose the same role.
    editor->setProperty(kLatin1, index.data(TMergedTableModel::Latin1Role));
    // textEdited fires only for the user's own typing, so each keystroke is committed at once.
    connect(editor, &QLineEdit::textEdited, this, &TCellDelegate::CommitEditor);
    return editor;
}

void TCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* line = static_cast<QLineEdit*>(editor);
    const int role = line->property(kLatin1).toBool() ? TMergedTableModel::Latin1Role : Qt::EditRole;
    model->setData(index, line->text(), role);
}

void TCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
}

void TCellDelegate::CommitEditor()
{
    emit commitData(qobject_cast<QWidget*>(sender()));
}
