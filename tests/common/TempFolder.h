/*
 * Gives each test a fresh folder under the system's temporary directory, with helpers that build
 * paths, write and read whole files in binary mode, and count entries; the destructor removes the
 * folder and everything in it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// A folder of its own for each test, removed afterwards.
class TTempFolder {
public:
    TTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorbel-test-XXXXXX").string();
        // mkdtemp replaces the six X's in place and creates the folder under that unique name.
        path_ = mkdtemp(pattern.data());
    }
    ~TTempFolder()
    {
        std::error_code ignored;
        // Owner permissions come back first, so that remove_all can enter a folder a test locked;
        // errors are ignored, since a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::string Path(std::string_view name) const { return (path_ / name).string(); }
    const std::filesystem::path& Folder() const { return path_; }

    std::string Write(std::string_view name, std::string_view bytes) const
    {
        std::ofstream(Path(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }

    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Names of the folder's entries, so a test can see that nothing was left behind.
    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(path_), std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path path_;
};
