/*
 * Builds the column sources dialog: a grid over TColumnSourcesModel showing which loaded file gave
 * which column title, above a list of warnings about titles that nearly match. NearMatchWarnings
 * turns each match from quorbel::NearMatches into one line, numbering columns from 1 and escaping
 * through Visible the characters that would not show.
 */
#include "ColumnSourcesWindow.h"

#include "ByteText.h"
#include "ColumnSourcesModel.h"
#include "NearMatches.h"
#include "ShownBytes.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The characters that tell such titles apart and that would not show, or
// would show as part of the character before them, escaped as the report
// of quorbel-merge escapes them.
QString Visible(const QString& title)
{
    QString shown;
    for (const char32_t c : title.toUcs4()) {
        if (quorbel::IsInvisibleInTitle(c))
            shown += QStringLiteral("\\u")
                     + QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

}  // namespace

QStringList NearMatchWarnings(const std::vector<std::string>& titles)
{
    QStringList warnings;
    for (const quorbel::TNearMatch& match : quorbel::NearMatches(titles)) {
        // A free function has no tr(), so the fragments are translated under the dialog's context.
        QString line = QCoreApplication::translate("TColumnSourcesWindow", "Columns ");
        // ListSeparator picks the joiner from the position and the count; the column indexes count
        // from 0 but show from 1.
        for (std::size_t i = 0; i < match.columns.size(); ++i)
            line += QString::fromStdString(std::string(quorbel::ListSeparator(i, match.columns.size()))) +
                    QStringLiteral("%1 \"%2\"").arg(match.columns[i] + 1).arg(Visible(TextOfBytes(titles[match.columns[i]])));
        warnings << line + QCoreApplication::translate("TColumnSourcesWindow", " differ only by ") +
                        QString::fromStdString(quorbel::KindsText(match.kinds));
    }
    return warnings;
}

TColumnSourcesWindow::TColumnSourcesWindow(std::vector<std::string> fileNames, quorbel::TColumnSources sources,
                                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColumnSources"));
    setWindowTitle(tr("Column sources"));
    resize(640, 360);
    // sources.titles must be read here, before sources is moved into the model below.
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
    // With no warnings, the list shows one placeholder line instead of staying empty.
    list->addItems(warnings.isEmpty() ? QStringList{tr("No titles that almost match.")} : warnings);
    list->setMaximumHeight(90);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the grid all spare height, while the list stays at most 90 pixels tall.
    layout->addWidget(grid, 1);
    layout->addWidget(new QLabel(tr("Titles that almost match:"), this));
    layout->addWidget(list);
    layout->addWidget(buttons);
}
