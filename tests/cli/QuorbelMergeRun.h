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

// A command line that fails: how it ends, and how its message begins.
struct TFailure {
    std::string commandLine;
    int exitCode;
    std::string message;
};

// That the run ended as `failure` says, with nothing on standard output.
inline void ExpectFailure(const TRun& run, const TFailure& failure)
{
    EXPECT_EQ(run.exitCode, failure.exitCode) << failure.commandLine;
    EXPECT_EQ(run.out, "") << failure.commandLine;
    EXPECT_EQ(run.err.substr(0, failure.message.size()), failure.message) << failure.commandLine;
}

// That the run wrote `out` and ended well, saying nothing.
inline void ExpectSuccess(const TRun& run, const std::string& out, const std::string& commandLine)
{
    EXPECT_EQ(run.exitCode, 0) << commandLine;
    EXPECT_EQ(run.err, "") << commandLine;
    EXPECT_EQ(run.out, out) << commandLine;
}

class QuorbelMerge : public testing::Test {
protected:
    TRun Run(const std::string& arguments) { return Shell(std::string(QUORBEL_MERGE) + " " + arguments); }
    // The same in the test's folder, so that names stay short.
    TRun RunHere(const std::string& arguments)
    {
        return Shell("cd '" + folder.Folder().string() + "' && " + QUORBEL_MERGE + " " + arguments);
    }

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
    std::string Input(const std::string& name, const std::string& bytes)
    {
        return "'" + folder.Write(name, bytes) + "'";
    }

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
