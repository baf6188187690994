#include "ChildProcess.h"
#include "FailingCalls.h"
#include "TableFixture.h"
#include "files/Errors.h"
#include "files/OutputFile.h"
#include "table/ResultWriter.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <tuple>

namespace {

const std::string kResult = "A\tB\r\n1\t2\r\n";

struct stat StatusOf(const std::string& path)
{
    struct stat status {};
    lstat(path.c_str(), &status);
    return status;
}

std::string FolderOfFile(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// All a FIFO holds, read without waiting for more.
std::string Drain(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    return bytes;
}

class SaveTargets : public TableTest {
protected:
    void SetUp() override { Load({"A\tB\n1\t2\n"}); }

    // The error's text, or nothing when saved; in a child process under the
    // user nobody when asked.
    std::string Save(const std::string& target, bool asNobody = false)
    {
        const auto save = [&] {
            try {
                quorbel::WriteResult(table, target);
                return std::string();
            } catch (const quorbel::EQuorbelError& error) {
                return std::string(error.what());
            }
        };
        return asNobody ? InChild(true, save) : save();
    }

    bool TemporaryFilesLeft() const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Folder())) {
            if (entry.path().filename().string().starts_with(".quorbel-"))
                return true;
        }
        return false;
    }
};

enum class TWho { AnyUser, Root, Nobody };

// Where the name leads and what it is, before saving and after.
struct TTarget {
    const char* name;
    // Root for what needs root to be made; Nobody for saving as a user.
    TWho who;
    std::function<std::string(const std::string& folder)> make;
    std::string error;
    std::function<void(const std::string& target, const struct stat& before)> check;
};

// Each target as `>` treats it, but what is replaced is never destroyed.
TEST_F(SaveTargets, EachKindOfTargetIsWrittenAsTheShellWouldWriteIt)
{
    const bool root = geteuid() == 0;
    chmod(folder.Folder().c_str(), 0755);
    int reader = -1;
    const mode_t umaskNow = umask(0);
    umask(umaskNow);
    const auto expectCharacterDevice = [](const std::string& target, const struct stat& before) {
        EXPECT_TRUE(S_ISCHR(StatusOf(target).st_mode));
        EXPECT_EQ(StatusOf(target).st_rdev, before.st_rdev);
    };
    const auto device = [](unsigned minor) {
        return [minor](const std::string& folder) {
            const std::string node = folder + "/device";
            EXPECT_EQ(mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)), 0);
            return node;
        };
    };
    const TTarget targets[] = {
        {"new file", TWho::AnyUser, [](const std::string& folder) { return folder + "/new.txt"; }, "",
         [&](const std::string& target, const struct stat&) {
             EXPECT_EQ(TTempFolder::Read(target), kResult);
             EXPECT_EQ(StatusOf(target).st_mode & 07777, 0666 & ~umaskNow);
         }},
        {"FIFO with a reader", TWho::AnyUser,
         [&](const std::string& folder) {
             const std::string fifo = folder + "/fifo";
             mkfifo(fifo.c_str(), 0644);
             reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
             return fifo;
         },
         "",
         [&](const std::string& target, const struct stat&) {
             EXPECT_TRUE(S_ISFIFO(StatusOf(target).st_mode));
             EXPECT_EQ(Drain(reader), kResult);
             close(reader);
         }},
        {"device that takes all", TWho::Root, device(3), "", expectCharacterDevice},
        {"device that is always full", TWho::Root, device(7), "Zu wenig Speicherplatz", expectCharacterDevice},
        {"file with a second hard link", TWho::AnyUser,
         [](const std::string& folder) {
             const std::string file = folder + "/linked.txt";
             std::ofstream(file) << "old";
             link(file.c_str(), (folder + "/other name.txt").c_str());
             return file;
         },
         "",
         [](const std::string& target, const struct stat& before) {
             const std::string other = FolderOfFile(target) + "/other name.txt";
             EXPECT_EQ(TTempFolder::Read(target), kResult);
             EXPECT_EQ(TTempFolder::Read(other), kResult);
             EXPECT_EQ(StatusOf(target).st_ino, before.st_ino);
             EXPECT_EQ(StatusOf(other).st_ino, before.st_ino);
         }},
        {"dangling symbolic link", TWho::AnyUser,
         [](const std::string& folder) {
             const std::string link = folder + "/link";
             symlink("made.txt", link.c_str());
             return link;
         },
         "",
         [](const std::string& target, const struct stat&) {
             EXPECT_TRUE(S_ISLNK(StatusOf(target).st_mode));
             EXPECT_EQ(TTempFolder::Read(FolderOfFile(target) + "/made.txt"), kResult);
         }},
        {"symbolic link that another user put in a sticky folder everyone may write", TWho::Root,
         [](const std::string& folder) {
             chmod(folder.c_str(), 01777);
             std::ofstream(folder + "/victim.txt") << "old";
             const std::string link = folder + "/planted";
             symlink("victim.txt", link.c_str());
             lchown(link.c_str(), kNobody, kNoGroup);
             return link;
         },
         "Dateizugriff verweigert",
         [](const std::string& target, const struct stat& before) {
             EXPECT_TRUE(S_ISLNK(StatusOf(target).st_mode));
             EXPECT_EQ(StatusOf(target).st_uid, before.st_uid);
             EXPECT_EQ(TTempFolder::Read(FolderOfFile(target) + "/victim.txt"), "old");
         }},
        {"name of 255 bytes", TWho::AnyUser,
         [](const std::string& folder) { return folder + "/" + std::string(255, 'n'); }, "",
         [](const std::string& target, const struct stat&) { EXPECT_EQ(TTempFolder::Read(target), kResult); }},
        {"file of another owner", TWho::Root,
         [](const std::string& folder) {
             const std::string file = folder + "/theirs.txt";
             std::ofstream(file) << "old";
             chown(file.c_str(), kNobody, kNoGroup);
             chmod(file.c_str(), 0640);
             return file;
         },
         "",
         [](const std::string& target, const struct stat&) {
             EXPECT_EQ(TTempFolder::Read(target), kResult);
             EXPECT_EQ(StatusOf(target).st_uid, kNobody);
             EXPECT_EQ(StatusOf(target).st_gid, kNoGroup);
             EXPECT_EQ(StatusOf(target).st_mode & 07777, 0640u);
         }},
        {"read-only file of the user", TWho::Nobody,
         [](const std::string& folder) {
             chmod(folder.c_str(), 0777);
             const std::string file = folder + "/read-only.txt";
             std::ofstream(file) << "old";
             chown(file.c_str(), kNobody, kNoGroup);
             chmod(file.c_str(), 0444);
             return file;
         },
         "Dateizugriff verweigert",
         [](const std::string& target, const struct stat&) { EXPECT_EQ(TTempFolder::Read(target), "old"); }},
        {"file in a folder the user may not write", TWho::Nobody,
         [](const std::string& folder) {
             const std::string file = folder + "/mine.txt";
             std::ofstream(file) << "old";
             chown(file.c_str(), kNobody, kNoGroup);
             return file;
         },
         "",
         [](const std::string& target, const struct stat& before) {
             EXPECT_EQ(TTempFolder::Read(target), kResult);
             EXPECT_EQ(StatusOf(target).st_ino, before.st_ino);
         }},
        {"file of another owner that the user may write", TWho::Nobody,
         [](const std::string& folder) {
             chmod(folder.c_str(), 0777);
             const std::string file = folder + "/shared.txt";
             std::ofstream(file) << "old";
             chmod(file.c_str(), 0666);
             return file;
         },
         "",
         [](const std::string& target, const struct stat& before) {
             EXPECT_EQ(TTempFolder::Read(target), kResult);
             EXPECT_EQ(StatusOf(target).st_ino, before.st_ino);
             EXPECT_EQ(StatusOf(target).st_uid, 0u);
         }},
    };
    int made = 0;
    for (const bool named : {false, true}) {
        std::optional<TNoUnnamedFiles> noUnnamedFiles;
        if (named)
            noUnnamedFiles.emplace();
        for (const TTarget& target : targets) {
            SCOPED_TRACE(std::string(target.name) + (named ? ", named temporary files" : ""));
            if (target.who != TWho::AnyUser && !root) {
                std::printf("skipped without root: %s\n", target.name);
                continue;
            }
            const std::string caseFolder = folder.Path("case" + std::to_string(++made));
            std::filesystem::create_directory(caseFolder);
            chmod(caseFolder.c_str(), 0755);
            const std::string name = target.make(caseFolder);
            const struct stat before = StatusOf(name);
            EXPECT_EQ(Save(name, target.who == TWho::Nobody), target.error);
            target.check(name, before);
            EXPECT_FALSE(TemporaryFilesLeft());
        }
    }
}

std::optional<std::string> Attribute(const std::string& file, const char* name)
{
    char value[256];
    const ssize_t size = lgetxattr(file.c_str(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return std::string(value, static_cast<std::size_t>(size));
}

bool SetAttribute(const std::string& file, const char* name, std::string_view value)
{
    return lsetxattr(file.c_str(), name, value.data(), value.size(), 0) == 0;
}

// A POSIX ACL as the kernel keeps it in an attribute: the owner may read
// and write, the user nobody and everyone else read.
std::string ReadableByNobody()
{
    std::string acl;
    const auto add = [&acl](std::uint32_t value, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i)
            acl += static_cast<char>(value >> (8 * i));
    };
    add(2, 4);  // the version
    constexpr std::uint32_t kAny = 0xFFFFFFFF;
    // tag, permissions, id: owner, user, group, mask, others
    const std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> entries[] = {
        {0x01, 6, kAny}, {0x02, 4, kNobody}, {0x04, 4, kAny}, {0x10, 4, kAny}, {0x20, 4, kAny}};
    for (const auto& [tag, permissions, id] : entries) {
        add(tag, 2);
        add(permissions, 2);
        add(id, 4);
    }
    return acl;
}

// A replaced file keeps what `>` keeps: its extended attributes, its ACL
// among them, and takes none of its own, such as the ACL that a folder's
// default ACL gives a new file.
TEST_F(SaveTargets, AReplacedFileKeepsItsExtendedAttributes)
{
    const std::string withAcl = folder.Write("with ACL.txt", "old");
    const std::string withoutAcl = folder.Write("without ACL.txt", "old");
    if (!SetAttribute(withAcl, "user.quorbel", "kept") || !SetAttribute(withoutAcl, "user.quorbel", "kept"))
        GTEST_SKIP() << "no extended attributes here: " << std::strerror(errno);
    const std::string acl = ReadableByNobody();
    const bool acls = SetAttribute(withAcl, "system.posix_acl_access", acl)
        && SetAttribute(folder.Folder().string(), "system.posix_acl_default", acl);
    for (const std::string& target : {withAcl, withoutAcl}) {
        SCOPED_TRACE(target);
        const struct stat before = StatusOf(target);
        EXPECT_EQ(Save(target), "");
        EXPECT_EQ(TTempFolder::Read(target), kResult);
        EXPECT_NE(StatusOf(target).st_ino, before.st_ino);
        EXPECT_EQ(StatusOf(target).st_mode, before.st_mode);
        EXPECT_EQ(Attribute(target, "user.quorbel"), "kept");
        if (acls) {
            EXPECT_EQ(Attribute(target, "system.posix_acl_access"),
                      target == withAcl ? std::optional(acl) : std::nullopt);
        }
    }
    if (!acls)
        std::printf("ACLs not tried: the file system takes none\n");
}

// An attribute that the user may not give a file (only a privileged process
// may set security.* attributes) is kept by writing into the file.
TEST_F(SaveTargets, AFileWhoseAttributesCannotBeCopiedIsWrittenInto)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    chmod(folder.Folder().c_str(), 0777);
    const std::string target = folder.Write("labelled.txt", "old");
    chown(target.c_str(), kNobody, kNoGroup);
    if (!SetAttribute(target, "security.quorbel", "label"))
        GTEST_SKIP() << "no security attributes here: " << std::strerror(errno);
    const struct stat before = StatusOf(target);
    EXPECT_EQ(Save(target, true), "");
    EXPECT_EQ(TTempFolder::Read(target), kResult);
    EXPECT_EQ(StatusOf(target).st_ino, before.st_ino);
    EXPECT_EQ(Attribute(target, "security.quorbel"), "label");
    EXPECT_FALSE(TemporaryFilesLeft());
}

// Writes that fail only into one file, as a full disk under it would.
class TFailingWritesInto {
public:
    explicit TFailingWritesInto(const std::string& file)
    {
        inode_ = StatusOf(file).st_ino;
        quorbel::SystemCalls().write = [](int fd, const void* bytes, size_t size) -> ssize_t {
            struct stat status {};
            if (fstat(fd, &status) == 0 && status.st_ino == inode_) {
                errno = ENOSPC;
                return -1;
            }
            return quorbel::RealSystemCalls().write(fd, bytes, size);
        };
    }
    ~TFailingWritesInto() { quorbel::SystemCalls() = quorbel::RealSystemCalls(); }
    TFailingWritesInto(const TFailingWritesInto&) = delete;
    TFailingWritesInto& operator=(const TFailingWritesInto&) = delete;

private:
    static inline ino_t inode_;
};

// A file that is written into fails at one of two steps: while the whole
// result goes into a copy, the file is as it was; once the copy goes in, the
// file holds part of it. The report tells which.
TEST_F(SaveTargets, WritingIntoAFileTellsWhatBecameOfItOnFailure)
{
    for (const bool failingIntoTheFile : {false, true}) {
        SCOPED_TRACE(failingIntoTheFile ? "into the file" : "into the copy");
        const std::string target = folder.Write("linked.txt", "old");
        std::filesystem::remove(folder.Path("other.txt"));
        link(target.c_str(), folder.Path("other.txt").c_str());
        std::optional<TFailingCalls> failingEverywhere;
        std::optional<TFailingWritesInto> failingIntoTheTarget;
        if (failingIntoTheFile)
            failingIntoTheTarget.emplace(target);
        else
            failingEverywhere.emplace(TFailingCalls::TCall::Write, ENOSPC);
        try {
            quorbel::WriteResult(table, target);
            ADD_FAILURE() << "no error";
        } catch (const quorbel::EInOutError& error) {
            EXPECT_STREQ(error.what(), "Zu wenig Speicherplatz");
            EXPECT_EQ(error.Report(),
                      "File " + target + ": Zu wenig Speicherplatz (No space left on device). "
                          + (failingIntoTheFile ? "It now holds only part of the result" : "It is unchanged"));
        }
        const std::string now = TTempFolder::Read(folder.Path("other.txt"));
        EXPECT_EQ(now, failingIntoTheFile ? "" : "old");
        EXPECT_FALSE(TemporaryFilesLeft());
    }
}

// Bytes of every kind of length, so that a file written to disk in chunks
// of megabytes past the page cache ends within a disk block, on one, and
// across a chunk's end.
std::string Bytes(std::size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7 + i / 4093);
    return bytes;
}

// A replaced file is written to disk as it comes, by a thread of its own,
// and holds every byte written, whether it ends on a disk block or not,
// and whether it was finished once before more came.
TEST(FilesWrittenToDisk, HoldEveryByteWritten)
{
    const TTempFolder folder;
    const std::string target = folder.Path("result.txt");
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                                   std::size_t{4097}, 4 * kMiB - 1, 4 * kMiB, 4 * kMiB + 1, 13 * kMiB + 4100}) {
        for (const bool finishedHalfway : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (finishedHalfway ? ", finished halfway" : ""));
            const std::string bytes = Bytes(size, static_cast<char>(size));
            quorbel::TOutputFile file(target);
            file.Write([&](quorbel::TOutputBuffer& output) {
                const std::size_t half = finishedHalfway ? size / 2 : 0;
                output.WriteThrough(std::string_view(bytes).substr(0, half));
                if (finishedHalfway)
                    output.Finish();
                // Pieces of the sizes the merge writes, and some it appends.
                for (std::size_t at = half; at < size; at += 600001) {
                    const std::string_view piece = std::string_view(bytes).substr(at, 600001);
                    if (at % 2 == 0)
                        output.WriteThrough(piece);
                    else
                        output.Append(piece);
                }
            });
            EXPECT_EQ(TTempFolder::Read(target) == bytes, true);
        }
    }
}

// A write that fails on the writing thread fails the save, with the file as
// it was; a file system that refuses writes past the page cache (EINVAL)
// gets the bytes through it, written back a window of 64 MiB at a time.
TEST(FilesWrittenToDisk, FailLikeAnyWrite)
{
    const TTempFolder folder;
    const std::string target = folder.Write("result.txt", "old");
    const std::string bytes = Bytes((std::size_t{140} << 20) + 5, 'a');
    const auto save = [&] {
        quorbel::TOutputFile file(target);
        file.Write([&](quorbel::TOutputBuffer& output) { output.WriteThrough(bytes); });
    };
    {
        const TFailingCalls full(TFailingCalls::TCall::Write, ENOSPC);
        try {
            save();
            ADD_FAILURE() << "no error";
        } catch (const quorbel::EInOutError& error) {
            EXPECT_EQ(error.Report(),
                      "File " + target + ": Zu wenig Speicherplatz (No space left on device). It is unchanged");
        }
        EXPECT_EQ(TTempFolder::Read(target), "old");
    }
    static std::atomic<int> refused = 0;
    quorbel::SystemCalls().write = [](int fd, const void* bytes, size_t size) -> ssize_t {
        if (fcntl(fd, F_GETFL) & O_DIRECT) {
            ++refused;
            errno = EINVAL;
            return -1;
        }
        return quorbel::RealSystemCalls().write(fd, bytes, size);
    };
    save();
    quorbel::SystemCalls() = quorbel::RealSystemCalls();
    EXPECT_GT(refused, 0);
    EXPECT_EQ(TTempFolder::Read(target) == bytes, true);
}

// SIGINT, SIGTERM and SIGHUP end a save with no temporary file left behind;
// an unnamed one is not left even by SIGKILL. The old file stays.
TEST(SavesEndedBySignals, LeaveNoTemporaryFile)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        for (const bool named : {false, true}) {
            if (signal == SIGKILL && named)
                continue;
            SCOPED_TRACE(std::string(strsignal(signal)) + (named ? ", named" : ""));
            const TTempFolder folder;
            const std::string target = folder.Write("result.txt", "old");
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            const pid_t child = fork();
            if (child == 0) {
                std::optional<TNoUnnamedFiles> noUnnamedFiles;
                if (named)
                    noUnnamedFiles.emplace();
                quorbel::TOutputFile file(target);
                file.Write([&](quorbel::TOutputBuffer& output) {
                    output.Append(std::string_view("part of a result"));
                    output.Flush();
                    if (write(ready[1], "x", 1) != 1)
                        _exit(1);
                    for (;;)
                        pause();
                });
                _exit(0);
            }
            close(ready[1]);
            char told = 0;
            ASSERT_EQ(read(ready[0], &told, 1), 1);
            close(ready[0]);
            EXPECT_EQ(folder.EntryCount(), named ? 2u : 1u) << "no temporary file while writing";
            kill(child, signal);
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(folder.EntryCount(), 1u);
            EXPECT_EQ(TTempFolder::Read(target), "old");
        }
    }
}

}  // namespace

namespace {

using namespace std::chrono_literals;

// Enough rows for the progress to be asked four times, and for the result
// (about 3 MB) to fill a pipe of 1 MiB twice over.
std::string ManyRows()
{
    std::string text = "A\tB\n";
    for (int i = 0; i < 200000; ++i)
        text += std::to_string(i) + "\t" + std::to_string(i * 7) + "\n";
    return text;
}

// 1234567 as "1,234,567", made by division here, not as the writer makes it.
std::string WithCommas(std::uint64_t number)
{
    std::string groups;
    for (; number >= 1000; number /= 1000) {
        char group[8];
        std::snprintf(group, sizeof group, ",%03u", static_cast<unsigned>(number % 1000));
        groups = group + groups;
    }
    return std::to_string(number) + groups;
}

// As in the window, a reader that goes away gives EPIPE instead of ending
// the program.
class TBrokenPipesIgnored {
public:
    TBrokenPipesIgnored() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}
    ~TBrokenPipesIgnored() { std::signal(SIGPIPE, previous_); }
    TBrokenPipesIgnored(const TBrokenPipesIgnored&) = delete;
    TBrokenPipesIgnored& operator=(const TBrokenPipesIgnored&) = delete;

private:
    void (*previous_)(int);
};

// What the window shows of what ended a save: a stop's text, an I/O error's
// report; nothing when the save was made.
std::string SaveEnding(const quorbel::TMergedTable& table, const std::string& target,
                       const quorbel::TWriteProgress& progress)
{
    try {
        quorbel::WriteResult(table, target, progress);
        return "";
    } catch (const quorbel::EWriteStopped& error) {
        return error.what();
    } catch (const quorbel::EInOutError& error) {
        return error.Report();
    }
}

class StoppedSaves : public SaveTargets {
protected:
    void SetUp() override
    {
        Load({ManyRows()});
        quorbel::TOutputBuffer output([this](std::string_view bytes) { result += bytes; });
        quorbel::WriteTable(table, output);
    }

    std::string MakeFifo() const
    {
        const std::string fifo = folder.Path("fifo");
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        return fifo;
    }

    // The save as the window makes it, on a thread of its own, until `stop`.
    std::future<std::string> SaveOnAThread(const std::string& target)
    {
        return std::async(std::launch::async, [this, target] {
            return SaveEnding(table, target, [this](std::uint64_t, std::uint64_t) { return !stop; });
        });
    }

    // A save that goes on past `limit` is let go by reading the FIFO empty
    // until it ends, so that the test fails instead of hanging.
    std::string StopWithin(std::future<std::string>& saving, const std::string& fifo, std::chrono::milliseconds limit)
    {
        stop = true;
        if (saving.wait_for(limit) != std::future_status::ready) {
            ADD_FAILURE() << "the save went on for more than " << limit.count() << " ms after the stop";
            const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            while (saving.wait_for(10ms) != std::future_status::ready)
                Drain(reader);
            close(reader);
        }
        return saving.get();
    }

    static constexpr std::uint64_t kRows = 200001;
    std::string result;
    std::atomic<bool> stop{false};
};

struct TStoppedFile {
    const char* name;
    std::function<std::string(const std::string& folder)> make;
    const char* outcome;
};

// Stopped halfway, a save leaves a file that was to be replaced, or written
// into from a complete copy, byte for byte as it was, and a new name
// unmade; no temporary file stays.
TEST_F(StoppedSaves, LeaveAFileToBeReplacedAsItWas)
{
    const std::string old = "the old result\r\n";
    const TStoppedFile cases[] = {
        {"existing file",
         [&](const std::string& folder) {
             std::ofstream(folder + "/old.txt") << old;
             return folder + "/old.txt";
         },
         "It is unchanged"},
        {"new name", [](const std::string& folder) { return folder + "/new.txt"; }, "It was not created"},
        {"file with a second hard link",
         [&](const std::string& folder) {
             const std::string file = folder + "/linked.txt";
             std::ofstream(file) << old;
             link(file.c_str(), (folder + "/other name.txt").c_str());
             return file;
         },
         "It is unchanged"},
    };
    int made = 0;
    for (const bool named : {false, true}) {
        std::optional<TNoUnnamedFiles> noUnnamedFiles;
        if (named)
            noUnnamedFiles.emplace();
        for (const TStoppedFile& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (named ? ", named temporary files" : ""));
            const std::string caseFolder = folder.Path("case" + std::to_string(++made));
            std::filesystem::create_directory(caseFolder);
            const std::string target = c.make(caseFolder);
            const bool existed = std::filesystem::exists(target);
            std::vector<std::uint64_t> asked;
            const auto stopAtTheSecond = [&](std::uint64_t written, std::uint64_t total) {
                EXPECT_EQ(total, kRows);
                asked.push_back(written);
                return asked.size() < 2;
            };
            EXPECT_EQ(SaveEnding(table, target, stopAtTheSecond),
                      "File " + target + ": saving was stopped. " + c.outcome);
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_GT(asked[1], 0u);
            EXPECT_LT(asked[1], kRows);
            if (existed)
                EXPECT_EQ(TTempFolder::Read(target), old);
            else
                EXPECT_FALSE(std::filesystem::exists(target));
            EXPECT_FALSE(TemporaryFilesLeft());
        }
    }
}

// A regular file that the save goes straight into, here through the name
// of a descriptor, was cut first; stopped, it holds what was written.
TEST_F(StoppedSaves, LeaveAFileWrittenStraightIntoHoldingWhatWasWritten)
{
    const std::string file = folder.Write("straight.txt", "the old result\r\n");
    for (const int stopAt : {1, 4}) {
        SCOPED_TRACE("stopped at the progress's call " + std::to_string(stopAt));
        const int fd = open(file.c_str(), O_WRONLY);
        const std::string target = "/proc/self/fd/" + std::to_string(fd);
        int asked = 0;
        const std::string ending =
            SaveEnding(table, target, [&](std::uint64_t, std::uint64_t) { return ++asked < stopAt; });
        close(fd);
        const std::string now = TTempFolder::Read(file);
        EXPECT_EQ(now.empty(), stopAt == 1);
        EXPECT_EQ(now, result.substr(0, now.size()));
        EXPECT_EQ(ending,
                  "File " + target + ": saving was stopped. "
                      + (now.empty()
                             ? "It is now empty"
                             : "It now holds only the first " + WithCommas(now.size()) + " bytes of the result"));
    }
}

// Opening a FIFO that no process reads waits for a reader, but a stop ends
// the wait within a fraction of a second.
TEST_F(StoppedSaves, AFifoThatNoProcessReadsIsLeftAtAStop)
{
    const std::string fifo = MakeFifo();
    std::future<std::string> saving = SaveOnAThread(fifo);
    EXPECT_EQ(saving.wait_for(200ms), std::future_status::timeout) << "the save did not wait for a reader";
    EXPECT_EQ(StopWithin(saving, fifo, 500ms), "File " + fifo + ": saving was stopped. Nothing was sent to it");
}

// A reader that comes while the save waits for one gets the whole result,
// whether the save may be stopped or, as quorbel-merge's, not.
TEST_F(StoppedSaves, AFifoWhoseReaderComesLateGetsTheWholeResult)
{
    const std::string fifo = MakeFifo();
    for (const bool stoppable : {false, true}) {
        SCOPED_TRACE(stoppable ? "may be stopped" : "may not be stopped");
        std::future<std::string> reading = std::async(std::launch::async, [&] {
            std::this_thread::sleep_for(200ms);
            const int reader = open(fifo.c_str(), O_RDONLY);
            std::string bytes = Drain(reader);
            close(reader);
            return bytes;
        });
        const quorbel::TWriteProgress goOn = [](std::uint64_t, std::uint64_t) { return true; };
        EXPECT_EQ(SaveEnding(table, fifo, stoppable ? goOn : quorbel::TWriteProgress()), "");
        EXPECT_EQ(reading.get(), result);
    }
}

// A reader that goes away leaves the writes to fail with EPIPE, reported
// with the file's name and the system's reason.
TEST_F(StoppedSaves, AFifoWhoseReaderGoesAwayGivesTheIOError)
{
    const TBrokenPipesIgnored brokenPipesIgnored;
    const std::string fifo = MakeFifo();
    for (const bool stoppable : {false, true}) {
        SCOPED_TRACE(stoppable ? "may be stopped" : "may not be stopped");
        std::future<std::string> reading = std::async(std::launch::async, [&] {
            const int reader = open(fifo.c_str(), O_RDONLY);
            std::string bytes(100, '\0');
            std::size_t got = 0;
            for (ssize_t now; got < bytes.size() && (now = read(reader, &bytes[got], bytes.size() - got)) > 0;)
                got += static_cast<std::size_t>(now);
            close(reader);
            return bytes.substr(0, got);
        });
        const quorbel::TWriteProgress goOn = [](std::uint64_t, std::uint64_t) { return true; };
        EXPECT_EQ(SaveEnding(table, fifo, stoppable ? goOn : quorbel::TWriteProgress()),
                  "File " + fifo + ": E/A-Fehler 32 (Broken pipe)");
        EXPECT_EQ(reading.get(), result.substr(0, 100));
    }
}

// A reader that keeps the FIFO open but takes nothing holds the save only
// until a stop, which says how much the FIFO was sent.
TEST_F(StoppedSaves, AFifoWhoseReaderTakesNothingIsLeftAtAStop)
{
    const std::string fifo = MakeFifo();
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::future<std::string> saving = SaveOnAThread(fifo);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(saving.wait_for(0s), std::future_status::timeout) << "the save did not wait for the reader";
    const std::string ending = StopWithin(saving, fifo, 1s);
    int sent = 0;
    ioctl(reader, FIONREAD, &sent);
    EXPECT_GT(sent, 0);
    EXPECT_EQ(ending,
              "File " + fifo + ": saving was stopped. It was sent only the first " + WithCommas(sent)
                  + " bytes of the result");
    EXPECT_EQ(Drain(reader), result.substr(0, static_cast<std::size_t>(sent)));
    close(reader);
}

}  // namespace
