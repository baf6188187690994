#pragma once

#include "TempFolder.h"
#include "files/Errors.h"
#include "files/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

// What a merge writes to the file `name` in `folder`, or "error: " and its
// message, so that two ways of merging can be compared failures and all.
inline std::string MergeOutput(const TTempFolder& folder, const std::string& name,
                               const std::function<void(quorbel::TOutputBuffer&)>& merge)
{
    const std::string path = folder.Path(name);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    try {
        quorbel::TOutputBuffer output(fd);
        merge(output);
    } catch (const quorbel::EQuorbelError& error) {
        close(fd);
        return std::string("error: ") + error.what();
    }
    close(fd);
    return TTempFolder::Read(path);
}
