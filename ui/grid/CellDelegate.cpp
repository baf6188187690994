#include "grid/CellDelegate.h"

#include "cells/CellText.h"
#include "grid/MergedTableModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <utility>

namespace {

const char kCodePage[] = "quorbelCodePage";

}  // namespace

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The line editor's own limit, 32767 characters, would cut a longer cell
    // short as soon as a key is typed.
    editor->setMaxLength(static_cast<int>(kEditableBytes));
    // The text stays where the cell showed it: a line edit puts it 2 pixels
    // in from the left and, aligned to the top, 1 pixel down.
    editor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    editor->setTextMargins(0, 1, 0, 0);
    editor->setProperty(kCodePage, index.data(TMergedTableModel::CodePageRole));
    connect(editor, &QLineEdit::textEdited, this, &TCellDelegate::CommitEditor);
    return editor;
}

void TCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* line = static_cast<QLineEdit*>(editor);
    const int role = line->property(kCodePage).toBool() ? TMergedTableModel::CodePageRole : Qt::EditRole;
    model->setData(index, line->text(), role);
}

// The style draws the cell's background, selection and focus; the text goes
// where the headings' texts go, its escapes muted.
void TCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = std::exchange(cell.text, QString());
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    const bool selected = cell.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = ColourGroup(cell.state);
    const QColor colour = cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor background = cell.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    // Every escape starts with a backslash: a cell without one, as most are,
    // is not read a second time.
    const TTextRanges escapes = text.contains(QLatin1Char('\\'))
        ? index.data(TMergedTableModel::EscapesRole).value<TTextRanges>()
        : TTextRanges();
    DrawCellText(*painter, cell.rect, text, colour, escapes, MutedColour(colour, background));
}

// Undo and redo keys reach the table's commands, which take the editor's
// text first: the editor's own history would hold only the last keystroke,
// as each one writes the cell and the cell's text back into the editor.
bool TCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
            event->ignore();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void TCellDelegate::CommitEditor() { emit commitData(qobject_cast<QWidget*>(sender())); }
