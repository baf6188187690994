// quorbel's start, with a program in place of the window that writes the
// files it was given to standard output, each ended by a NUL.
#include "desktop/ProgramStart.h"

#include <cstdio>

int main(int argc, char** argv)
{
    return StartProgram(argc, argv, [](std::vector<std::string> files) {
        for (const std::string& file : files)
            std::fwrite(file.c_str(), 1, file.size() + 1, stdout);
        return 0;
    });
}
