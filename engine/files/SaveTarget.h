#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace quorbel {

// How a result is saved under a name, which is taken as the shell's `>`
// takes it.
enum class TSaveWay {
    // A new file, or a regular file that nothing is lost by replacing: a
    // complete new file takes its place.
    Replace,
    // A regular file that replacing would part from another of its names,
    // or that lies in a folder that may not be written: written into.
    WriteInto,
    // A device, FIFO or socket, or what a descriptor under /proc stands for:
    // written into as it comes.
    Stream,
    // The program's own standard output, named by a descriptor path such as
    // /dev/stdout.
    StandardOutput,
};

struct TSaveTarget {
    TSaveWay way;
    // Where the file is or is to be, symbolic links followed.
    std::string path;
    // What the file is, when one exists to be replaced or written into.
    std::optional<struct stat> existing;
};

// Settles the way to save under `name`. A name the user may not write, as
// the shell judges it, raises the I/O error; so does a folder, and so does
// a symbolic link that the kernel's rule for protected links (a sticky
// folder everyone may write, a link owned by neither the user nor the
// folder's owner) forbids to follow, EACCES, whatever the system's setting.
TSaveTarget FindSaveTarget(const std::string& name);

// The folder a path names a file in: "." for a bare name.
std::string FolderOf(const std::string& path);

}  // namespace quorbel
