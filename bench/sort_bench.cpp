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
#include "table/CellOrder.h"
#include "table/DuplicateRows.h"
#include "table/RowSort.h"

#include <sys/resource.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

long long StatusBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stoll(line.substr(key.size() + 1)) * 1024;
    return 0;
}

// Makes the peak resident memory the present one.
bool ResetPeakResident() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

double ProcessorSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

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
    const double processorBefore = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (sorting)
        quorbel::SortedRows(table, std::stoi(argv[2]), false, quorbel::TextCollationKey, {});
    else
        quorbel::RowsWithoutDuplicates(table, {});
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    std::printf("rows=%.0f s=%.3f cpu_s=%.3f bytes_per_row=%.1f\n", rows, wall.count(),
                ProcessorSeconds() - processorBefore,
                static_cast<double>(StatusBytes("VmHWM") - residentBefore) / rows);
}
