#include "windows/ColumnSourcesWindow.h"

#include "messages/NearMatchWarnings.h"
#include "windows/ColumnSourcesModel.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

TColumnSourcesWindow::TColumnSourcesWindow(std::vector<std::string> fileNames, quorbel::TColumnSources sources,
                                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColumnSources"));
    setWindowTitle(tr("Column sources"));
    resize(640, 360);
    const QStringList warnings = NearMatchWarnings(sources.titles);
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("sgColumnSources"));
    grid->setAccessibleName(tr("Column sources"));
    grid->setAccessibleDescription(tr("Which loaded file has which column title"));
    grid->setModel(new TColumnSourcesModel(std::move(fileNames), std::move(sources), grid));
    grid->horizontalHeader()->setDefaultSectionSize(90);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setWordWrap(false);
    // Tab goes on to the warnings, which a keyboard user must reach too.
    grid->setTabKeyNavigation(false);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("lbNearMatches"));
    list->setAccessibleName(tr("Titles that almost match"));
    list->addItems(warnings.isEmpty() ? QStringList{tr("No titles that almost match.")} : warnings);
    list->setMaximumHeight(90);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addWidget(new QLabel(tr("Titles that almost match:"), this));
    layout->addWidget(list);
    layout->addWidget(buttons);
}
