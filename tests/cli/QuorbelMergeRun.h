#pragma once

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

// What a run of quorbel-merge gave: its exit code and what it wrote.
struct TRun {
    int exitCode;
    std::string out;
    std::string err;
};

class QuorbelMerge : public testing::Test {
protected:
    TRun Run(const std::string& arguments) { return Shell(std::string(QUORBEL_MERGE) + " " + arguments); }

    // A command line for bash, its standard error caught.
    TRun Shell(const std::string& commandLine)
    {
        const std::string errFile = folder.Path("stderr");
        const std::string command = "bash -c '" + Quoted(commandLine) + "' 2>" + errFile;
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, got);
        const int status = pclose(pipe);
        return {WEXITSTATUS(status), out, TTempFolder::Read(errFile)};
    }
    std::string Input(const std::string& name, const std::string& bytes) { return "'" + folder.Write(name, bytes) + "'"; }

    // A link like /dev/stdout, made here: a fault that replaced it must not
    // replace the system's.
    std::string StandardOutputLink()
    {
        const std::string link = folder.Path("stdout");
        std::filesystem::create_symlink("/proc/self/fd/1", link);
        return link;
    }

    // Single quotes within single quotes, for the shell.
    static std::string Quoted(const std::string& text)
    {
        std::string quoted;
        for (const char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted;
    }

    TTempFolder folder;
};
