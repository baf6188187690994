#pragma once

#include <QDialog>

#include <string>
#include <vector>

namespace quorbel {
struct TColumnSources;
}

// Shows which loaded file filled which column of the table, and warns of
// titles that a reader would take for one but that stayed apart.
class TColumnSourcesWindow : public QDialog {
    Q_OBJECT

public:
    TColumnSourcesWindow(std::vector<std::string> fileNames, quorbel::TColumnSources sources,
                         QWidget* parent = nullptr);
};

// One line per group of near-matching titles; a byte-order mark or a
// no-break space in a title shows as its escape, \uFEFF or \u00A0.
QStringList NearMatchWarnings(const std::vector<std::string>& titles);
