// quorbel-merge: merges tab-separated tables by column title.
static const char kUsage[] =
    "Usage: quorbel-merge [-o OUTPUT] [--files-from=LIST [-0]] [FILE...]\n"
    "\n"
    "Merges tab-separated text tables by column title. Each FILE is appended in\n"
    "the order given, as if loaded on its own: its first line holds the titles,\n"
    "columns whose titles agree when letter case is ignored share one column, and\n"
    "new titles become new columns on the right. The result is written with CR LF\n"
    "line ends, the title row first.\n"
    "\n"
    "Options:\n"
    "  -o OUTPUT           write the result to OUTPUT instead of standard output\n"
    "  --files-from=LIST   merge the files named in LIST, one name a line, where\n"
    "                      the option stands among the FILEs; - reads the names\n"
    "                      from standard input. Any number of files, one merge\n"
    "                      (xargs would split them into several merges)\n"
    "  -0                  names in LIST end with NUL, not with a line break\n"
    "  -h, --help          show this help\n"
    "\n"
    "A regular OUTPUT file is replaced only once the whole result is written, and\n"
    "keeps its owner, group and mode. A device, a FIFO or /dev/stdout is written\n"
    "into as the shell's > would; so is a file with further hard links or in a\n"
    "folder that may not be written, once the whole result stands in a temporary\n"
    "copy. An input that is the output itself is refused.\n";

#include "Errors.h"
#include "FileList.h"
#include "OutputFile.h"
#include "StreamMerge.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// A FILE argument, or a list of them.
struct TInput {
    std::string name;
    bool list;
};

struct TArguments {
    std::optional<std::string> output;
    std::vector<TInput> inputs;
    std::optional<char> listSeparator;
};

int UsageError(const std::string& problem)
{
    std::fprintf(stderr, "quorbel-merge: %s\n\n%s", problem.c_str(), kUsage);
    return 2;
}

// The value of an option given as `--name=VALUE` or `--name VALUE`.
std::optional<std::string> OptionValue(int argc, char** argv, int& i)
{
    const std::string argument = argv[i];
    const auto equals = argument.find('=');
    if (equals != std::string::npos)
        return argument.substr(equals + 1);
    if (++i == argc)
        return std::nullopt;
    return argv[i];
}

// Returns the exit code when the arguments end the program before merging.
std::optional<int> Parse(int argc, char** argv, TArguments& arguments)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            arguments.inputs.push_back({argument, false});
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argument == "-o") {
            if (++i == argc)
                return UsageError("option -o needs a file name");
            arguments.output = argv[i];
        } else if (argument == "--files-from" || argument.starts_with("--files-from=")) {
            const std::optional<std::string> list = OptionValue(argc, argv, i);
            if (!list || list->empty())
                return UsageError("option --files-from needs a file name");
            arguments.inputs.push_back({*list, true});
        } else if (argument == "-0") {
            arguments.listSeparator = '\0';
        } else {
            return UsageError("unknown option " + argument);
        }
    }
    if (arguments.inputs.empty())
        return UsageError("no input files");
    if (arguments.listSeparator && std::none_of(arguments.inputs.begin(), arguments.inputs.end(),
                                                [](const TInput& input) { return input.list; }))
        return UsageError("option -0 needs --files-from");
    return std::nullopt;
}

std::vector<std::string> InputFiles(const TArguments& arguments)
{
    std::vector<std::string> files;
    for (const TInput& input : arguments.inputs) {
        if (input.list)
            ReadFileList(input.name, arguments.listSeparator.value_or('\n'), files);
        else
            files.push_back(input.name);
    }
    if (files.empty())
        throw std::runtime_error("quorbel-merge: no input files: the lists name none");
    return files;
}

// Reading a file while the result goes straight into it would read the
// result back, without end; cat refuses it the same way.
void RefuseOutputAmongInputs(const quorbel::TOutputFile& output, const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        struct stat status {};
        if (stat(file.c_str(), &status) == 0 && output.WritesStraightInto(status))
            throw quorbel::EInputIsOutput(file);
    }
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

// The output comes first, so that a name it may not have is refused before
// a long list is read.
void Merge(const TArguments& arguments)
{
    std::optional<quorbel::TOutputFile> output;
    if (arguments.output)
        output.emplace(*arguments.output);
    else
        output.emplace(quorbel::TOutputFile::TStandardOutput{});
    const std::vector<std::string> files = InputFiles(arguments);
    RefuseOutputAmongInputs(*output, files);
    const quorbel::TMergeProgress progress = TerminalProgress();
    output->Write([&](quorbel::TOutputBuffer& buffer) { quorbel::StreamMerge(files, buffer, progress); });
    if (progress)
        std::fputs("\r\033[K", stderr);
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s%s\n", isatty(STDERR_FILENO) ? "\r\033[K" : "", message.c_str());
    return 1;
}

// A reader that stopped reading ends the program quietly, as SIGPIPE ends
// it where the parent has not ignored that signal.
int EndAsBrokenPipe()
{
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &brokenPipe, nullptr);
    raise(SIGPIPE);
    return 128 + SIGPIPE;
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
    } catch (const quorbel::EInOutError& error) {
        if (error.ErrorNumber() == EPIPE)
            return EndAsBrokenPipe();
        return Fail(error.Report());
    } catch (const quorbel::EQuorbelError& error) {
        return Fail(error.Report());
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    return 0;
}
