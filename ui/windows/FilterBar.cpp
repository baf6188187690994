/*
 * Builds the filter bar on TTableBar by adding column, kind and file boxes, and maps its signals:
 * Enter and Apply emit filterRequested, Show all emits showAllRequested. The kind box's index is
 * cast straight to TRowFilter::TKind, so its items must keep that enum's order. KindChosen runs on
 * each change of kind, and once here, to enable just the inputs the chosen kind reads.
 */
#include "windows/FilterBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

TFilterBar::TFilterBar(QWidget* parent)
    : TTableBar({"FilterBar", "edFilter", "cbFilterMatchCase", "cbFilterWholeCell", "btCloseFilter"}, parent),
      cbColumn_(new QComboBox(this)), cbKind_(new QComboBox(this)), cbFile_(new QComboBox(this))
{
    setAccessibleName(tr("Filter bar"));
    Text().setAccessibleName(tr("Filter text"));
    Text().setAccessibleDescription(tr("The text the chosen column's cells of the rows shown hold"));
    cbColumn_->setObjectName(QStringLiteral("cbFilterColumn"));
    cbColumn_->setAccessibleName(tr("Column"));
    cbKind_->setObjectName(QStringLiteral("cbFilterKind"));
    cbKind_->setAccessibleName(tr("Rows shown"));
    // In the order of TRowFilter::TKind.
    cbKind_->addItems({tr("holds"), tr("is empty"), tr("is not empty"), tr("row from file")});
    cbFile_->setObjectName(QStringLiteral("cbFilterFile"));
    cbFile_->setAccessibleName(tr("File"));
    QToolButton* apply = Button("btFilterApply", tr("Apply"), tr("Show only these rows (Enter)"));
    QToolButton* showAll = Button("btFilterShowAll", tr("Show all"), tr("Show every row again"));
    // Column and kind go before the text; the file box and the two buttons go after it.
    Lay(tr("Filter:"), {cbColumn_, cbKind_}, {cbFile_, apply, showAll});
    connect(cbKind_, &QComboBox::currentIndexChanged, this, &TFilterBar::KindChosen);
    connect(&Text(), &QLineEdit::returnPressed, this, &TFilterBar::filterRequested);
    connect(apply, &QToolButton::clicked, this, &TFilterBar::filterRequested);
    connect(showAll, &QToolButton::clicked, this, &TFilterBar::showAllRequested);
    // Sets the enabled state for the starting kind, index 0, "holds".
    KindChosen();
}

void TFilterBar::Offer(const QStringList& columns, int current, const QStringList& files)
{
    // The chosen file is kept by its text, since clearing the box drops the choice.
    const QString file = cbFile_->currentText();
    cbColumn_->clear();
    cbColumn_->addItems(columns);
    cbColumn_->setCurrentIndex(current);
    cbFile_->clear();
    cbFile_->addItems(files);
    // indexOf gives -1 when the file is gone, and max turns that into the first file: with "b.txt"
    // chosen before, the list {a.txt, b.txt} keeps index 1, a list without it falls back to 0.
    cbFile_->setCurrentIndex(std::max<qsizetype>(files.indexOf(file), 0));
}

// Only what the kind of filter reads can be chosen.
void TFilterBar::KindChosen()
{
    const TRowFilter::TKind kind = Kind();
    // The text is read only for Holds, the file only for FromFile, and the column for every kind
    // but FromFile.
    Text().setEnabled(kind == TRowFilter::TKind::Holds);
    cbColumn_->setEnabled(kind != TRowFilter::TKind::FromFile);
    cbFile_->setEnabled(kind == TRowFilter::TKind::FromFile);
}

TRowFilter::TKind TFilterBar::Kind() const { return static_cast<TRowFilter::TKind>(cbKind_->currentIndex()); }

// Gives -1 when the box has no current item; the window's Filter checks for that before using it.
int TFilterBar::Column() const { return cbColumn_->currentIndex(); }

int TFilterBar::File() const { return cbFile_->currentIndex(); }
