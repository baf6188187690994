#pragma once

#include <QDialog>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QTableView;

namespace quorbel {
struct TColumnSources;
}

// Shows which loaded file filled which column of the table, and warns of
// titles that a reader would take for one but that stayed apart. Its Join
// button hands the columns of the selected near match, or the two columns
// selected in its grid (from 1, as the table counts them), to `join`, which
// shows the window the sources anew.
class TColumnSourcesWindow : public QDialog {
    Q_OBJECT

public:
    using TJoin = std::function<void(TColumnSourcesWindow& window, const std::vector<std::size_t>& columns)>;
    TColumnSourcesWindow(std::vector<std::string> fileNames, quorbel::TColumnSources sources, TJoin join,
                         QWidget* parent = nullptr);
    // The sources as they are now, after a join.
    void ShowSources(std::vector<std::string> fileNames, quorbel::TColumnSources sources);

private:
    void Join();

    TJoin join_;
    QTableView* grid_ = nullptr;
    QListWidget* list_ = nullptr;
    // The columns of each near match, as the list shows them.
    std::vector<std::vector<std::size_t>> matches_;
};
