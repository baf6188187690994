#pragma once

#include <functional>
#include <string>
#include <vector>

// Starts the program as its command line asks (see FileArguments.h). With -h
// or --help it only tells how to call it; an option that neither it nor Qt
// knows ends it with the usage line and status 2. Otherwise it makes the
// QApplication, with Qt's options, and runs `program` with the files named;
// what that returns is the exit status.
int StartProgram(int argc, char** argv, const std::function<int(std::vector<std::string> files)>& program);
