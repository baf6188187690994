#pragma once

#include <QStyledItemDelegate>

// Edits a cell in place. The cell takes the text at every keystroke, so
// leaving the editor in any way (Esc included) keeps what was typed; the text
// is stored in the encoding the cell showed when editing began.
class TCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Larger cells are not edited in place: a line editor lays its whole text
    // out at once.
    static constexpr qulonglong kEditableBytes = qulonglong{1} << 20;

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private slots:
    void CommitEditor();
};
