#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// quorbel [QT-OPTION...] [--] [FILE...]. Qt sees only the program and what
// stands before the first "--", and takes the options it knows out of that,
// with their values. What it leaves names files, as does everything after
// "--": no file name ever reaches Qt, so a file may be called "-platform".
// File names stay the bytes they were given as, whatever their encoding.
class TFileArguments {
public:
    TFileArguments(int argc, char** argv);
    // QApplication keeps pointers into this object.
    TFileArguments(const TFileArguments&) = delete;
    TFileArguments& operator=(const TFileArguments&) = delete;

    // What QApplication is to be made with; it keeps both for its lifetime
    // and takes its options out of them.
    int& QtArgumentCount() { return qtCount_; }
    char** QtArguments() { return qtArguments_.data(); }

    // -h or --help before "--". Qt knows neither, so this needs no
    // QApplication, nor a display.
    bool AsksForHelp() const;

    // Once QApplication took its options: the first argument it left that
    // starts with "-", which no one knows; empty when there is none.
    std::string_view UnknownOption() const;

    // Once QApplication took its options: the files, in the order given, as
    // full paths.
    std::vector<std::string> Files() const;

private:
    // The arguments after the program's own that Qt was given and, once it
    // has taken its options, left.
    std::span<char* const> GivenToQt() const;

    std::vector<char*> qtArguments_;
    int qtCount_ = 0;
    std::vector<char*> afterDashes_;
};

// A file name as a full path, byte for byte: a relative name lies in the
// current folder.
std::string AbsoluteFileName(std::string_view name);
