/*
 * Removes one registered temporary file when SIGINT, SIGTERM or SIGHUP would end the program, then
 * lets the signal end it as by default. TRemovedOnSignal copies the path into a static buffer and
 * sets the flag with those signals blocked, so the handler never sees a half-copied path; the
 * handler is installed once, only for signals still at their default action.
 */
#include "files/SignalCleanup.h"

#include <unistd.h>

#include <cassert>
#include <climits>
#include <cstring>

namespace quorbel {

namespace {

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler may touch: a fixed buffer and a flag, nothing that
// allocates or locks.
char pendingPath[PATH_MAX + 1];
volatile std::sig_atomic_t pending = 0;

extern "C" void RemoveAndEnd(int signal)
{
    // Only a set flag means the buffer holds a complete path.
    if (pending)
        unlink(pendingPath);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(signal, &byDefault, nullptr);
    // Blocked while the handler runs; delivered, with its default action,
    // as soon as it returns.
    raise(signal);
}

void WatchSignalsOnce()
{
    static const bool watched = [] {
        for (const int signal : kWatched) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL
                || (current.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction cleanup {};
            cleanup.sa_handler = RemoveAndEnd;
            sigemptyset(&cleanup.sa_mask);
            // Each watched signal blocks the other two while the handler runs, so the removal is
            // not interrupted.
            for (const int other : kWatched)
                sigaddset(&cleanup.sa_mask, other);
            sigaction(signal, &cleanup, nullptr);
        }
        return true;
    }();
    (void)watched;
}

}  // namespace

TSignalsHeld::TSignalsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kWatched)
        sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

TSignalsHeld::~TSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

TRemovedOnSignal::TRemovedOnSignal(const std::string& path)
{
    assert(!pending);
    WatchSignalsOnce();
    if (path.size() > PATH_MAX)
        return;
    const TSignalsHeld held;
    std::memcpy(pendingPath, path.c_str(), path.size() + 1);
    pending = 1;
}

TRemovedOnSignal::~TRemovedOnSignal() { pending = 0; }

}  // namespace quorbel
