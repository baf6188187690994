/*
 * Builds the dialog of column sources: a grid over TColumnSourcesModel, a list of near-match
 * warnings, and Close and Join buttons. ShowSources fills both from one TColumnSources and is
 * called again by the join callback once the table has changed. The near matches are kept with
 * their columns shifted to count from 1, so that Join can pass a list row's columns on as the
 * table counts them. Join only collects columns; changing the table is left to join_.
 */
#include "windows/ColumnSourcesWindow.h"

#include "messages/NearMatchWarnings.h"
#include "titles/NearMatches.h"
#include "windows/ColumnSourcesModel.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

TColumnSourcesWindow::TColumnSourcesWindow(std::vector<std::string> fileNames, quorbel::TColumnSources sources,
                                           TJoin join, QWidget* parent)
    : QDialog(parent), join_(std::move(join))
{
    setObjectName(QStringLiteral("frmColumnSources"));
    setWindowTitle(tr("Column sources"));
    resize(640, 360);
    auto* grid = new QTableView(this);
    grid_ = grid;
    grid->setObjectName(QStringLiteral("sgColumnSources"));
    grid->setAccessibleName(tr("Column sources"));
    grid->setAccessibleDescription(tr("Which loaded file has which column title"));
    grid->horizontalHeader()->setDefaultSectionSize(90);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setWordWrap(false);
    // Tab goes on to the warnings, which a keyboard user must reach too.
    grid->setTabKeyNavigation(false);
    auto* list = new QListWidget(this);
    list_ = list;
    list->setObjectName(QStringLiteral("lbNearMatches"));
    list->setAccessibleName(tr("Titles that almost match"));
    list->setMaximumHeight(90);
    // Runs once grid_ and list_ are set, since it fills both.
    ShowSources(std::move(fileNames), std::move(sources));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton* joinButton = buttons->addButton(tr("&Join"), QDialogButtonBox::ActionRole);
    joinButton->setObjectName(QStringLiteral("btJoin"));
    // Enter in the dialog does not press Join merely because the button has the focus.
    joinButton->setAutoDefault(false);
    connect(joinButton, &QPushButton::clicked, this, &TColumnSourcesWindow::Join);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addWidget(new QLabel(tr("Titles that almost match:"), this));
    layout->addWidget(list);
    layout->addWidget(buttons);
}

void TColumnSourcesWindow::ShowSources(std::vector<std::string> fileNames, quorbel::TColumnSources sources)
{
    // The warnings and matches are taken before sources is moved into the new model below.
    const QStringList warnings = NearMatchWarnings(sources.titles);
    matches_.clear();
    for (const quorbel::TNearMatch& match : quorbel::NearMatches(sources.titles)) {
        std::vector<std::size_t>& columns = matches_.emplace_back();
        for (const std::size_t column : match.columns)
            columns.push_back(column + 1);
    }
    // The old model is deleted only after the view has switched to the new one, so the view never
    // reads a deleted model.
    QAbstractItemModel* old = grid_->model();
    grid_->setModel(new TColumnSourcesModel(std::move(fileNames), std::move(sources), grid_));
    delete old;
    list_->clear();
    // With no warnings, a single placeholder line is shown; its row 0 has no entry in matches_, so
    // Join's range check leaves it doing nothing.
    list_->addItems(warnings.isEmpty() ? QStringList{tr("No titles that almost match.")} : warnings);
}

// Two columns selected in the grid come first: they may be any two.
void TColumnSourcesWindow::Join()
{
    std::vector<std::size_t> columns;
    // selectedIndexes gives one index per cell, so columns are counted once each: ten cells over
    // two columns make two.
    for (const QModelIndex& index : grid_->selectionModel()->selectedIndexes()) {
        const auto column = static_cast<std::size_t>(index.column()) + 1;
        if (std::find(columns.begin(), columns.end(), column) == columns.end())
            columns.push_back(column);
    }
    // None, one or three selected columns all fall back to the list's current row; no current row
    // (-1) or the placeholder line returns without calling join_.
    if (columns.size() != 2) {
        const int row = list_->currentRow();
        if (row < 0 || static_cast<std::size_t>(row) >= matches_.size())
            return;
        columns = matches_[static_cast<std::size_t>(row)];
    }
    // The window goes along so that join_ can call ShowSources on it.
    join_(*this, columns);
}
