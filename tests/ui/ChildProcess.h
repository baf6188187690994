#pragma once

#include <chrono>
#include <string>
#include <vector>

// How a program run as a child went. QProcess passes its arguments as text,
// which cannot hold a byte that is not UTF-8; these are bytes.
struct TChildRun {
    // False when it was still running once the time was up, and was killed.
    bool ended = false;
    // Its exit status, or 128 plus the signal that ended it.
    int status = -1;
    std::string out;
    std::string err;
};

TChildRun RunChild(const std::string& program, std::vector<std::string> arguments, std::vector<std::string> environment,
                   const std::string& folder, std::chrono::milliseconds timeLimit);
