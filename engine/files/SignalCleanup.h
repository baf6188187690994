#pragma once

#include <csignal>
#include <string>

namespace quorbel {

// Holds back SIGINT, SIGTERM and SIGHUP while it lives, so that a temporary
// file and the note to remove it come into being, and go, together.
class TSignalsHeld {
public:
    TSignalsHeld();
    ~TSignalsHeld();
    TSignalsHeld(const TSignalsHeld&) = delete;
    TSignalsHeld& operator=(const TSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// A temporary file's name, removed should SIGINT, SIGTERM or SIGHUP end the
// program while this lives; the signal then ends it as it would have. Only
// signals left at their default action are watched, so a program that
// handles or ignores one keeps its own way. One name at a time: a save
// never names two temporary files at once.
class TRemovedOnSignal {
public:
    explicit TRemovedOnSignal(const std::string& path);
    ~TRemovedOnSignal();
    TRemovedOnSignal(const TRemovedOnSignal&) = delete;
    TRemovedOnSignal& operator=(const TRemovedOnSignal&) = delete;
};

}  // namespace quorbel
