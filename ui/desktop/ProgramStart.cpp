/*
 * Handles the command line in a fixed order: help is checked before any QApplication exists,
 * QApplication then takes its own options out of the arguments, and only after that are the
 * leftovers checked for unknown options and the files passed on.
 */
#include "desktop/ProgramStart.h"

#include "desktop/FileArguments.h"

#include <QApplication>

#include <cstdio>

namespace {

const char kUsage[] = "Usage: quorbel [QT-OPTION...] [--] [FILE...]\n";

const char kHelp[] =
    "\n"
    "Opens the window and loads each FILE, in the order given, as if chosen in\n"
    "the Load dialog. The options are Qt's own, such as -platform NAME or\n"
    "-style NAME. Every argument after -- is a FILE, even one that starts with -.\n";

int ShowHelp()
{
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
}

int RefuseOption(std::string_view option)
{
    // %.*s prints the view by its length, since a string_view carries no terminator of its own.
    std::fprintf(stderr, "quorbel: unknown option %.*s\n\n%s", static_cast<int>(option.size()), option.data(), kUsage);
    return 2;
}

}  // namespace

int StartProgram(int argc, char** argv, const std::function<int(std::vector<std::string> files)>& program)
{
    TFileArguments arguments(argc, argv);
    if (arguments.AsksForHelp())
        return ShowHelp();
    // QApplication keeps pointers into arguments, which is declared first and so outlives it until
    // program returns.
    QApplication application(arguments.QtArgumentCount(), arguments.QtArguments());
    if (const std::string_view option = arguments.UnknownOption(); !option.empty())
        return RefuseOption(option);
    return program(arguments.Files());
}
