/*
 * Runs a program as a child with a given argument list, environment and working folder, and
 * collects its standard output and error as raw bytes. RunChild turns the strings into NUL-ended
 * pointer arrays and opens two close-on-exec pipes. It spawns the child with the pipes' write ends
 * duplicated onto descriptors 1 and 2. ReadUntilClosed then drains both read ends with poll until
 * both close or the time limit passes; a child still running at that point is killed, and every
 * spawned child is reaped.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

namespace {

// Builds the NUL-ended array posix_spawn wants; the pointers point into the strings, which must
// outlive the array and stay unresized while it is used.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& string : strings)
        pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads both pipes until the child has closed them, or the time is up.
bool ReadUntilClosed(const std::array<int, 2>& pipes, TChildRun& run, std::chrono::milliseconds timeLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    // poll skips entries with a negative descriptor, so a pipe that is done is marked with -1
    // rather than removed.
    std::array<pollfd, 2> open{{{pipes[0], POLLIN, 0}, {pipes[1], POLLIN, 0}}};
    std::array<std::string*, 2> into{&run.out, &run.err};
    while (open[0].fd >= 0 || open[1].fd >= 0) {
        using std::chrono::milliseconds;
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        // The wait is worked out again each round from one fixed deadline, so many small reads
        // cannot stretch it; a poll timeout or error means the child has not ended.
        if (left.count() <= 0 || poll(open.data(), open.size(), static_cast<int>(left.count())) <= 0)
            return false;
        for (std::size_t at = 0; at < open.size(); ++at) {
            if (open[at].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = read(open[at].fd, buffer, sizeof buffer);
            // End of file and a read error both stop the listening on that pipe; a hang-up with no
            // data left shows up here as a read of zero.
            if (got > 0)
                into[at]->append(buffer, static_cast<std::size_t>(got));
            else
                open[at].fd = -1;
        }
    }
    return true;
}

}  // namespace

TChildRun RunChild(const std::string& program, std::vector<std::string> arguments, std::vector<std::string> environment,
                   const std::string& folder, std::chrono::milliseconds timeLimit)
{
    // argv[0] is the program path itself.
    arguments.insert(arguments.begin(), program);
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends must close, or the read ends never see end of file and the whole
    // time limit is spent waiting.
    close(out[1]);
    close(err[1]);
    TChildRun run;
    if (!failed) {
        run.ended = ReadUntilClosed({out[0], err[0]}, run, timeLimit);
        if (!run.ended)
            kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Exit code 3 gives 3; death by signal 15 gives 143.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    close(out[0]);
    close(err[0]);
    return run;
}
