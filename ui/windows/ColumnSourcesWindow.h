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
