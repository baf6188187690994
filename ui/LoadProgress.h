#pragma once

#include <QElapsedTimer>

#include <cstddef>
#include <cstdint>

class QStatusBar;

// Tells in the status bar how far a long load has come; a load that ends
// within half a second shows nothing, and the bar is empty when it ends.
class TLoadProgress {
public:
    explicit TLoadProgress(QStatusBar& bar);
    ~TLoadProgress();
    TLoadProgress(const TLoadProgress&) = delete;
    TLoadProgress& operator=(const TLoadProgress&) = delete;

    // File number `file` (from 1, in reading order) of `files`, `done` of
    // its `total` bytes read.
    void Reading(std::size_t file, std::size_t files, std::uint64_t done, std::uint64_t total);

private:
    QStatusBar& bar_;
    QElapsedTimer clock_;
};
