// quorbel-merge: merges tab-separated tables by column title.
static const char kUsage[] =
    "Usage: quorbel-merge [-o OUTPUT] FILE...\n"
    "\n"
    "Merges tab-separated text tables by column title. Each FILE is appended in\n"
    "the order given, as if loaded on its own: its first line holds the titles,\n"
    "columns whose titles agree when letter case is ignored share one column, and\n"
    "new titles become new columns on the right. The result is written with CR LF\n"
    "line ends, the title row first.\n"
    "\n"
    "Options:\n"
    "  -o OUTPUT   write the result to OUTPUT instead of standard output; OUTPUT is\n"
    "              replaced only once the whole result is written\n"
    "  -h, --help  show this help\n";

#include "OutputFile.h"
#include "StreamMerge.h"

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

struct TArguments {
    std::optional<std::string> output;
    std::vector<std::string> files;
};

int UsageError(const char* problem)
{
    std::fprintf(stderr, "quorbel-merge: %s\n\n%s", problem, kUsage);
    return 2;
}

// Returns the exit code when the arguments end the program before merging.
std::optional<int> Parse(int argc, char** argv, TArguments& arguments)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            arguments.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argument == "-o") {
            if (++i == argc)
                return UsageError("option -o needs a file name");
            arguments.output = argv[i];
        } else {
            return UsageError(("unknown option " + argument).c_str());
        }
    }
    if (arguments.files.empty())
        return UsageError("no input files");
    return std::nullopt;
}

// Progress goes to a terminal only, so that scripts see no surprise output.
quorbel::TMergeProgress TerminalProgress()
{
    if (!isatty(STDERR_FILENO))
        return {};
    return [](std::size_t file, std::size_t files, std::uint64_t done, std::uint64_t total) {
        const auto percent = total ? std::min<std::uint64_t>(100, done * 100 / total) : 100;
        std::fprintf(stderr, "\rquorbel-merge: file %zu of %zu, %3u %%", file, files, static_cast<unsigned>(percent));
    };
}

void Merge(const TArguments& arguments)
{
    const quorbel::TMergeProgress progress = TerminalProgress();
    if (arguments.output) {
        quorbel::TAtomicFile file(*arguments.output);
        quorbel::TOutputBuffer output(file.Descriptor());
        quorbel::StreamMerge(arguments.files, output, progress);
        file.Commit();
    } else {
        quorbel::TOutputBuffer output(STDOUT_FILENO);
        quorbel::StreamMerge(arguments.files, output, progress);
    }
    if (progress)
        std::fputs("\r\033[K", stderr);
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    TArguments arguments;
    if (const auto exitCode = Parse(argc, argv, arguments))
        return *exitCode;
    try {
        Merge(arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s%s\n", isatty(STDERR_FILENO) ? "\r\033[K" : "", error.what());
        return 1;
    }
    return 0;
}
