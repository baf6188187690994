#pragma once

#include <QTableView>

class TMergedTableModel;

// The grid that shows and edits the merged table. Dragging a title heading
// moves the whole column, dragging a label heading the whole row, in the
// table's own cells; the headings themselves stay in their order.
class TMergedTableView : public QTableView {
    Q_OBJECT

public:
    explicit TMergedTableView(TMergedTableModel& model, QWidget* parent = nullptr);

signals:
    // Editing was asked for but refused; the text says why.
    void EditRefused(const QString& reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    void SetUpHeader(QHeaderView& header, int sectionSize);
    void ShowHeadings();
    void MoveSection(Qt::Orientation orientation, int from, int to);
    void CopySelection() const;

    TMergedTableModel& model_;
};
