#pragma once

#include <optional>
#include <string>
#include <vector>

// The usage that --help prints and a wrong command line ends with.
extern const char kUsage[];

// A FILE argument, or a --files-from list of them.
struct TInput {
    std::string name;
    bool list;
};

// What the command line asks for.
struct TArguments {
    std::optional<std::string> output;
    std::vector<TInput> inputs;
    std::optional<char> listSeparator;
    // The title of a last column that names each row's file.
    std::optional<std::string> sourceColumn;
    // Whether to tell where the columns come from instead of merging.
    bool report = false;
    // Whether to write the title line alone.
    bool columnsOnly = false;
    // A file whose first line gives the columns.
    std::optional<std::string> columnsFrom;
    bool titleLine = true;
    // Whether to join the columns of near matches.
    bool joinNear = false;
    // Whether to keep only the columns whose title every file has.
    bool commonColumns = false;
    // What the cells of columns that a row's file does not have hold.
    std::optional<std::string> fill;
};

// Reads the command line into `arguments`. Returns the exit code where the
// command line ends the program before any file is touched: after --help,
// --version, or a usage error (which it reports).
std::optional<int> Parse(int argc, char** argv, TArguments& arguments);
