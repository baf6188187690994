// sort_bench: times the table's sort and removal of duplicates alone, as
// the window's jobs run them, without the window.
//
// usage: sort_bench [--after=COLUMN] sort COLUMN FILE...
//        sort_bench [--after=COLUMN] unique FILE...
//
// Loads the files as the window does, then sorts the data rows ascending
// by COLUMN (1 for the first) or removes duplicate rows; with --after, in
// the order of a sort by that column first, untimed. Prints one line of
// name=value pairs: the rows, seconds of wall and processor time of the
// work alone, and the resident memory it added at its peak, in bytes a row.
#include "LoadFiles.h"
#include "ProcessUse.h"
#include "table/CellOrder.h"
#include "table/DuplicateRows.h"
#include "table/RowSort.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fputs(
        "usage: sort_bench [--after=COLUMN] sort COLUMN FILE...\n"
        "       sort_bench [--after=COLUMN] unique FILE...\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    const std::string after = argc > 1 && std::string(argv[1]).starts_with("--after=") ? argv[1] + 8 : "";
    if (!after.empty()) {
        --argc;
        ++argv;
    }
    if (argc < 3)
        return Usage();
    const std::string work = argv[1];
    const bool sorting = work == "sort";
    if ((!sorting && work != "unique") || (sorting && argc < 4))
        return Usage();
    const std::vector<std::string> files(argv + (sorting ? 3 : 2), argv + argc);
    quorbel::TMergedTable table;
    quorbel::LoadFiles(table, files);
    const auto rows = static_cast<double>(table.RowCount() - 1);
    if (!after.empty()) {
        quorbel::TRowOrder sorted =
            table.RowOrder().Picked(quorbel::SortedRows(table, std::stoi(after), false, quorbel::TextCollationKey, {}));
        table.SwapRowOrder(sorted);
    }

    if (!ResetPeakResident())
        std::fputs("sort_bench: cannot watch the resident memory\n", stderr);
    const long long residentBefore = StatusBytes("VmRSS");
    const double processorBefore = ProcessorUse().seconds;
    const auto start = std::chrono::steady_clock::now();
    if (sorting)
        quorbel::SortedRows(table, std::stoi(argv[2]), false, quorbel::TextCollationKey, {});
    else
        quorbel::RowsWithoutDuplicates(table, {});
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    std::printf("rows=%.0f s=%.3f cpu_s=%.3f bytes_per_row=%.1f\n", rows, wall.count(),
                ProcessorUse().seconds - processorBefore,
                static_cast<double>(StatusBytes("VmHWM") - residentBefore) / rows);
}
