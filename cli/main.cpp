// quorbel-merge: merges tab-separated tables by column title.
#include "Arguments.h"
#include "FileList.h"
#include "Report.h"
#include "StandardInput.h"
#include "files/Errors.h"
#include "files/OutputFile.h"
#include "stream/StreamMerge.h"
#include "text/ShownBytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// The files to merge, in order: each name as the user gave it, and the path
// the merge opens, which differs for standard input only.
struct TInputFiles {
    std::vector<std::string> names;
    std::vector<std::string> paths;
};

// A name in a list is always a file's name, so that a list can name a file
// called "-"; only a FILE argument "-" stands for standard input.
TInputFiles InputFiles(const TArguments& arguments)
{
    TInputFiles files;
    bool readsStandardInput = false;
    for (const TInput& input : arguments.inputs) {
        const std::size_t listed = files.names.size();
        if (input.list)
            ReadFileList(input.name, arguments.listSeparator.value_or('\n'), files.names);
        else
            files.names.push_back(input.name);
        const bool standardInput = !input.list && input.name == "-";
        readsStandardInput |= standardInput;
        for (std::size_t i = listed; i < files.names.size(); ++i)
            files.paths.push_back(standardInput ? kKeptStandardInput : files.names[i]);
    }
    if (files.names.empty())
        throw std::runtime_error("quorbel-merge: no input files: the lists name none");
    if (readsStandardInput)
        KeepStandardInput();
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

// A note goes on a line of its own, also after a progress line.
void Note(const std::string& text)
{
    std::fprintf(stderr, "%squorbel-merge: %s\n", isatty(STDERR_FILENO) ? "\r\033[K" : "",
                 quorbel::ShownBytes(text).c_str());
}

// Given columns end in the source column's title as they spell it, which
// the title row then writes.
void Merge(const TArguments& arguments, const TInputFiles& files, quorbel::TOutputFile& output)
{
    std::optional<quorbel::TGivenColumns> columns;
    if (arguments.columnsFrom)
        columns = quorbel::ReadGivenColumns(*arguments.columnsFrom);
    std::optional<quorbel::TSourceColumn> sourceColumn;
    if (arguments.sourceColumn)
        sourceColumn.emplace(columns ? quorbel::TakeSourceColumn(*columns, *arguments.sourceColumn)
                                     : *arguments.sourceColumn,
                             files.names);
    quorbel::TMergeOptions options;
    options.progress = arguments.columnsOnly ? quorbel::TMergeProgress() : TerminalProgress();
    options.sourceColumn = sourceColumn ? &*sourceColumn : nullptr;
    options.columns = columns ? &*columns : nullptr;
    options.titleLine = arguments.titleLine;
    options.rows = !arguments.columnsOnly;
    options.joinNear = arguments.joinNear;
    options.keptApart = [&](const quorbel::TNearJoin& join, std::span<const std::string> titles) {
        Note(KeptApartNote(join, titles, files.names[join.file]));
    };
    options.commonColumns = arguments.commonColumns;
    options.fill = arguments.fill ? &*arguments.fill : nullptr;
    output.Write([&](quorbel::TOutputBuffer& buffer) { quorbel::StreamMerge(files.paths, buffer, options); });
    if (options.progress)
        std::fputs("\r\033[K", stderr);
}

// The output comes first, so that a name it may not have is refused before
// a long list is read. Memory that runs out while a file is read is
// reported as such where it is read; anywhere else it ran out for the
// output.
void Run(const TArguments& arguments)
{
    try {
        std::optional<quorbel::TOutputFile> output;
        if (arguments.output)
            output.emplace(*arguments.output);
        else
            output.emplace(quorbel::TOutputFile::TStandardOutput{});
        const TInputFiles files = InputFiles(arguments);
        RefuseOutputAmongInputs(*output, files.paths);
        if (arguments.columnsFrom)
            RefuseOutputAmongInputs(*output, {*arguments.columnsFrom});
        if (arguments.report)
            output->Write([&](quorbel::TOutputBuffer& buffer) {
                WriteReport(files.names, files.paths, arguments.joinNear, buffer);
            });
        else
            Merge(arguments, files, *output);
    } catch (const std::bad_alloc&) {
        throw quorbel::EOutOfMemory::Writing(arguments.output.value_or(""));
    }
}

// File names in a message may hold anything; escaped, none of it acts on
// the terminal or hides.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s%s\n", isatty(STDERR_FILENO) ? "\r\033[K" : "", quorbel::ShownBytes(message).c_str());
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
        Run(arguments);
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
