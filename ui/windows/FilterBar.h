#pragma once

#include "document/RowFilter.h"
#include "windows/TableBar.h"

#include <QStringList>

class QComboBox;

// The bar in which the user says which rows to show: those whose cell in a
// column holds a text, is empty or is not, or those from one file. Enter
// and Apply ask for the filter, Show all for every row again; the
// filtering itself is the window's.
class TFilterBar : public TTableBar {
    Q_OBJECT

public:
    explicit TFilterBar(QWidget* parent = nullptr);

    // The data columns' titles and the loaded files' names to choose from,
    // column `current` chosen; the choices made stay where they still can.
    void Offer(const QStringList& columns, int current, const QStringList& files);
    TRowFilter::TKind Kind() const;
    // Counted from 0 among the data columns, and among the files offered.
    int Column() const;
    int File() const;

signals:
    void filterRequested();
    void showAllRequested();

private:
    void KindChosen();

    QComboBox* cbColumn_;
    QComboBox* cbKind_;
    QComboBox* cbFile_;
};
