/*
 * Splits argv once, at construction, into the part QApplication gets and the part after the first
 * "--". QApplication then edits the first part in place, through the count and array it is given,
 * and the later queries read whatever it left there. The copy keeps a null pointer after its last
 * argument, as argv does, and qtCount_ is the count that Qt lowers.
 */
#include "desktop/FileArguments.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

bool IsOption(std::string_view argument) { return argument.starts_with('-'); }

}  // namespace

TFileArguments::TFileArguments(int argc, char** argv)
{
    char** const end = argv + argc;
    // The search starts after argv[0], so a program called "--" is not taken for the separator;
    // with argc 0 it starts at argv itself. For "quorbel -style x -- a", dashes points at "--" and
    // afterDashes_ holds "a".
    char** const dashes = std::find(argv + std::min(argc, 1), end, std::string_view("--"));
    qtArguments_.assign(argv, dashes);
    qtCount_ = static_cast<int>(qtArguments_.size());
    // Keeps the array null-terminated, as argv is; the pointer is not counted in qtCount_.
    qtArguments_.push_back(nullptr);
    if (dashes != end)
        afterDashes_.assign(dashes + 1, end);
}

std::span<char* const> TFileArguments::GivenToQt() const
{
    const std::span<char* const> given(qtArguments_.data(), static_cast<std::size_t>(qtCount_));
    // Drops the program name; with a count of 0 the span stays empty.
    return given.subspan(std::min<std::size_t>(given.size(), 1));
}

bool TFileArguments::AsksForHelp() const
{
    return std::ranges::any_of(GivenToQt(),
                               [](std::string_view argument) { return argument == "-h" || argument == "--help"; });
}

std::string_view TFileArguments::UnknownOption() const
{
    const std::span<char* const> left = GivenToQt();
    const auto option = std::ranges::find_if(left, IsOption);
    return option == left.end() ? std::string_view() : *option;
}

std::vector<std::string> TFileArguments::Files() const
{
    std::vector<std::string> files;
    for (const std::string_view argument : GivenToQt())
        if (!IsOption(argument))
            files.push_back(AbsoluteFileName(argument));
    for (const std::string_view argument : afterDashes_)
        files.push_back(AbsoluteFileName(argument));
    return files;
}

std::string AbsoluteFileName(std::string_view name)
{
    // Where the current folder is gone, a relative name is still the best
    // guess there is; opening it will say what is wrong.
    std::error_code noCurrentFolder;
    const std::filesystem::path full = std::filesystem::absolute(name, noCurrentFolder);
    // On error the name comes back unchanged, relative or not.
    return noCurrentFolder ? std::string(name) : full.string();
}
