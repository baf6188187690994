/*
 * Turns the command line of quorbel-merge into a TArguments, in one pass over argv followed by one
 * check of how the options combine. Parse records files and --files-from lists in a single
 * sequence, in the order given, and sets a field for each other option. OptionValue reads the
 * value of the options that take one. Conflicts runs only once every argument is read, so the
 * order of options never matters to it. Each way out yields an exit status: 0 after help or
 * version, or 2 through UsageError, which prints the problem and then kUsage; no status means the
 * caller goes on.
 */
#include "Arguments.h"

#include "stream/SourceColumn.h"
#include "text/ShownBytes.h"

#include <algorithm>
#include <cstdio>

// The one help text, printed on standard output for -h and --help, and on standard error after
// every usage error.
const char kUsage[] =
    "Usage: quorbel-merge [options] [FILE...]\n"
    "       quorbel-merge --report [--join-near] [-o OUTPUT] [--files-from=LIST [-0]] [FILE...]\n"
    "       quorbel-merge --columns-only [options] [FILE...]\n"
    "       quorbel-merge --columns-from=COLS [--no-title-line] [options] [FILE...]\n"
    "       quorbel-merge -h | --help | --version\n"
    "\n"
    "Merges tab-separated text tables by column title. Each FILE is appended in\n"
    "the order given, as if loaded on its own: its first line holds the titles,\n"
    "columns whose titles agree when letter case is ignored share one column, and\n"
    "new titles become new columns on the right. The result is written with CR LF\n"
    "line ends, the title row first. A FILE of - is standard input. A FILE that\n"
    "begins with a UTF-16 byte-order mark is read as its text in UTF-8.\n"
    "\n"
    "Options:\n"
    "  -o OUTPUT              write the result to OUTPUT instead of standard output\n"
    "  --files-from=LIST      merge the files named in LIST, one name a line, where\n"
    "                         the option stands among the FILEs; - reads the names\n"
    "                         from standard input. Any number of files, one merge\n"
    "                         (xargs would split them into several merges). Lines\n"
    "                         may end in CR LF; a LIST of lines holding a NUL is\n"
    "                         refused\n"
    "  -0                     names in LIST end with NUL, not with a line break\n"
    "                         (as find -print0 writes them; also for names that\n"
    "                         end in CR)\n"
    "  --source-column=NAME   add a last column titled NAME that holds, in each row,\n"
    "                         the name of its file as given; no title of the files\n"
    "                         may match NAME, and no file name may hold a tab or\n"
    "                         line break\n"
    "  --report               instead of merging, show where the columns would come\n"
    "                         from, reading only the title lines (see below)\n"
    "  --columns-only         write only the title line the merge would write,\n"
    "                         reading only the title lines\n"
    "  --columns-from=COLS    take the columns, and the letter case of their titles,\n"
    "                         from the first line of COLS (as --columns-only or a\n"
    "                         merge wrote it) instead of working them out; a title\n"
    "                         of a file with rows that lands in none of them is an\n"
    "                         error, before anything is written\n"
    "  --no-title-line        leave the title line out of the result\n"
    "  --join-near            join the columns of each near match (see below) into\n"
    "                         its first, which keeps its place and title; a near\n"
    "                         match of which one file fills two columns stays\n"
    "                         apart, with a note on standard error\n"
    "  --common-columns       keep only the columns whose title every FILE has,\n"
    "                         files with only a title line too\n"
    "  --fill=TEXT            the cells of columns that a row's file does not have\n"
    "                         hold TEXT (a short row leaves its own columns empty)\n"
    "  -h, --help             show this help\n"
    "  --version              show the program's version\n"
    "\n"
    "A regular OUTPUT file is replaced only once the whole result is written, and\n"
    "keeps its owner, group and mode. A device, a FIFO or /dev/stdout is written\n"
    "into as the shell's > would; so is a file with further hard links or in a\n"
    "folder that may not be written, once the whole result stands in a temporary\n"
    "copy. An input that is the output itself is refused.\n"
    "\n"
    "Standard input, read as a FILE, is first copied to an unnamed file in $TMPDIR\n"
    "(or /tmp), since the merge reads every file twice. It can be read once: as\n"
    "one FILE, or as one LIST. A name in a LIST is always a file's name.\n"
    "\n"
    "The report is plain text in four parts: the files by number, marked where\n"
    "a file has no rows and so fills no column; a line for each column of the\n"
    "result, with an x under each file that fills it, its title, and the other\n"
    "spellings of that title with the numbers of the files that use them; the\n"
    "near matches: titles of different columns that differ only by blanks at\n"
    "either end, a byte-order mark, letter case that only full case folding\n"
    "joins (\"STRASSE\" and \"Straße\"), their encoding, UTF-8 or the code\n"
    "page 1252, or composed and decomposed characters (equal in Unicode's NFC),\n"
    "each with what --join-near would do with it; and the columns that\n"
    "--common-columns would keep (having joined them, given --join-near).\n"
    "Titles are quoted, long ones cut; combining marks show as \\u0301.\n"
    "\n"
    "A list of files cut into parts merges on many machines: the --columns-only\n"
    "line of the whole list, followed by each part's merge with\n"
    "--columns-from=COLS --no-title-line in order, is the merge of the whole list,\n"
    "byte for byte, when every part runs in the same locale with the same\n"
    "--source-column; a part that could not tell two columns of one title apart\n"
    "is refused.\n";

namespace {

int UsageError(const std::string& problem)
{
    // The problem goes through ShownBytes because it can hold an argument as typed, such as an
    // unknown option.
    std::fprintf(stderr, "quorbel-merge: %s\n\n%s", quorbel::ShownBytes(problem).c_str(), kUsage);
    return 2;
}

// The value of an option given as `--name=VALUE` or `--name VALUE`.
std::optional<std::string> OptionValue(int argc, char** argv, int& i)
{
    const std::string argument = argv[i];
    // The first '=' counts, so `--fill=a=b` gives the text "a=b"; Parse only calls this for an
    // argument that is the bare option name or starts with the name and '='.
    const auto equals = argument.find('=');
    if (equals != std::string::npos)
        return argument.substr(equals + 1);
    // Without '=' the next argument is the value whatever it looks like, so `--fill --` fills with
    // "--". i is left on that argument so Parse's loop skips it; at the end of argv nothing is
    // returned.
    if (++i == argc)
        return std::nullopt;
    return argv[i];
}

// What the options, once all read, do not allow together.
std::optional<int> Conflicts(const TArguments& arguments)
{
    // The checks run in this order, and only the first that holds is reported.
    if (arguments.inputs.empty())
        return UsageError("no input files");
    // -0 only changes how LIST files are read, so at least one input must be a list.
    if (arguments.listSeparator
        && std::none_of(arguments.inputs.begin(), arguments.inputs.end(),
                        [](const TInput& input) { return input.list; }))
        return UsageError("option -0 needs --files-from");
    if (arguments.report && arguments.sourceColumn)
        return UsageError("--report writes no rows, so it takes no --source-column");
    // --no-title-line shows up here as titleLine being false.
    if (arguments.report && (arguments.columnsOnly || arguments.columnsFrom || !arguments.titleLine))
        return UsageError(
            "--report writes no table, so it takes no --columns-only, --columns-from or "
            "--no-title-line");
    if (arguments.report && arguments.fill)
        return UsageError("--report writes no rows, so it takes no --fill");
    if (arguments.report && arguments.commonColumns)
        return UsageError("--report says what --common-columns would keep without it");
    if (arguments.columnsFrom && (arguments.joinNear || arguments.commonColumns))
        return UsageError(
            "--columns-from takes the columns as given, so it takes no --join-near or "
            "--common-columns");
    if (arguments.columnsOnly && arguments.columnsFrom)
        return UsageError("--columns-only works the columns out, so it takes no --columns-from");
    if (arguments.columnsOnly && !arguments.titleLine)
        return UsageError("--columns-only writes only the title line, so it takes no --no-title-line");
    // The check looks at names only, lists included, so `- --files-from=-` names standard input
    // twice and is refused.
    if (std::count_if(arguments.inputs.begin(), arguments.inputs.end(),
                      [](const TInput& input) { return input.name == "-"; })
        > 1)
        return UsageError("standard input can be read only once, but - names it twice");
    return std::nullopt;
}

}  // namespace

std::optional<int> Parse(int argc, char** argv, TArguments& arguments)
{
    // Once "--" has been seen, every argument is a file, even "-o" or "--help".
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // "-" names standard input as a file, and an empty argument is taken as a file name too.
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            arguments.inputs.push_back({argument, false});
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            // Help and version end the parse at once with status 0: later arguments, even wrong
            // ones, are not read, and Conflicts does not run.
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argument == "--version") {
            // QUORBEL_VERSION must expand to a string literal, since it is joined to the text at
            // compile time.
            std::puts("quorbel-merge " QUORBEL_VERSION);
            return 0;
        } else if (argument == "-o") {
            // -o takes only the next argument, even one starting with '-'. "-oFILE" and "-o=FILE"
            // fall through to the unknown option error. Given twice, the last -o wins.
            if (++i == argc)
                return UsageError("option -o needs a file name");
            arguments.output = argv[i];
        } else if (argument == "--files-from" || argument.starts_with("--files-from=")) {
            const std::optional<std::string> list = OptionValue(argc, argv, i);
            if (!list || list->empty())
                return UsageError("option --files-from needs a file name");
            // A list stands among the files at the place of the option, so `a --files-from=L b`
            // merges a, then the files L names, then b.
            arguments.inputs.push_back({*list, true});
        } else if (argument == "--source-column" || argument.starts_with("--source-column=")) {
            arguments.sourceColumn = OptionValue(argc, argv, i);
            // An empty title is refused here, while --fill below accepts an empty text
            // (`--fill=`), since its check is only for a missing value.
            if (!arguments.sourceColumn || arguments.sourceColumn->empty())
                return UsageError("option --source-column needs a column title");
            // The title is written into the output as a cell, so FitsInACell must accept it; the
            // message names a tab or line break as what it refuses.
            if (!quorbel::FitsInACell(*arguments.sourceColumn))
                return UsageError("the title of --source-column cannot hold a tab or line break");
        } else if (argument == "--report") {
            // Options without a value only set a flag, so repeating one changes nothing.
            arguments.report = true;
        } else if (argument == "--columns-only") {
            arguments.columnsOnly = true;
        } else if (argument == "--columns-from" || argument.starts_with("--columns-from=")) {
            arguments.columnsFrom = OptionValue(argc, argv, i);
            if (!arguments.columnsFrom || arguments.columnsFrom->empty())
                return UsageError("option --columns-from needs a file name");
        } else if (argument == "--no-title-line") {
            arguments.titleLine = false;
        } else if (argument == "--join-near") {
            arguments.joinNear = true;
        } else if (argument == "--common-columns") {
            arguments.commonColumns = true;
        } else if (argument == "--fill" || argument.starts_with("--fill=")) {
            arguments.fill = OptionValue(argc, argv, i);
            if (!arguments.fill)
                return UsageError("option --fill needs a text");
            if (!quorbel::FitsInACell(*arguments.fill))
                return UsageError("the text of --fill cannot hold a tab or line break");
        } else if (argument == "-0") {
            // The separator is kept as given here; Conflicts later refuses it unless some input is
            // a list.
            arguments.listSeparator = '\0';
        } else {
            // Any other argument starting with '-' is refused, including bundled single letters
            // such as "-0o".
            return UsageError("unknown option " + argument);
        }
    }
    // Reached only when every argument has been read; Conflicts' result becomes Parse's.
    return Conflicts(arguments);
}
