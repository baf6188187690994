// Arbitrary bytes cut into several files at each pair of record separators
// (0x1E 0x1E), loaded in turn into one table, written and read back; the
// streaming merge of the same files must write the same bytes or fail with
// the same message.
#include "FuzzChecks.h"
#include "LoadFiles.h"
#include "stream/StreamMerge.h"

#include <fcntl.h>

#include <filesystem>
#include <vector>

namespace {

// The folder is made once per process and reused, and O_TRUNC overwrites earlier inputs' files.
// For example, "a\x1e\x1eb" gives files "0" holding "a" and "1" holding "b", while an empty input
// gives one empty file.
std::vector<std::string> WriteFiles(std::string_view bytes)
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorbel-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    std::vector<std::string> names;
    for (;;) {
        const std::size_t cut = bytes.find("\x1e\x1e");
        const std::string name = folder + "/" + std::to_string(names.size());
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string_view piece = bytes.substr(0, cut);
        fuzz::Require(write(fd, piece.data(), piece.size()) == static_cast<ssize_t>(piece.size()), "test file written");
        close(fd);
        names.push_back(name);
        // After the eighth file, any bytes beyond its separator are dropped.
        if (cut == std::string_view::npos || names.size() == 8)
            return names;
        bytes.remove_prefix(cut + 2);
    }
}

// Errors become "error: " plus the message, the same form as the loaded result, so a failure on
// both sides compares equal.
std::string Streamed(const std::vector<std::string>& names)
{
    const int fd = memfd_create("streamed", 0);
    std::string result;
    try {
        quorbel::TOutputBuffer output(fd);
        quorbel::StreamMerge(names, output);
        result.resize(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)));
        pread(fd, result.data(), result.size(), 0);
    } catch (const quorbel::EQuorbelError& error) {
        result = std::string("error: ") + error.what();
    }
    close(fd);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> names = WriteFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    quorbel::TMergedTable table;
    std::string loaded;
    try {
        // Each file is loaded by a call of its own, so a failure in a later file ends the loading
        // with the text of its error.
        for (const std::string& name : names)
            quorbel::LoadFiles(table, {name});
        loaded = fuzz::Written(table);
    } catch (const quorbel::EQuorbelError& error) {
        loaded = std::string("error: ") + error.what();
    }
    fuzz::Require(Streamed(names) == loaded, "streaming merge writes what the table writes");
    // Runs even when loading failed, on whatever cells the table holds by then.
    fuzz::CheckReadBack(table);
    return 0;
}
