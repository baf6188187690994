#pragma once

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>

// How far one load has come, told by the thread that reads and read by the
// window's, which shows it in the status bar; and whether the user has
// stopped it.
class TLoadProgress {
public:
    // Before the first file: the bytes of all files together.
    void Starting(std::uint64_t bytes);
    // File number `file` (from 1, in reading order) of `files`, `done` of
    // its `total` bytes read. Safe from any thread; false once stopped.
    bool Reading(std::size_t file, std::size_t files, std::uint64_t done, std::uint64_t total);
    // The file being read has been appended.
    void Appended();

    void Stop() { stopped_ = true; }
    bool Stopped() const { return stopped_; }

    // What the status bar says `elapsed` milliseconds after the load began:
    // nothing for the first half second, then the file and its share and,
    // once the load has run for a while, about how long it has left.
    QString Text(std::int64_t elapsed) const;

private:
    std::atomic<bool> stopped_ = false;
    std::atomic<std::size_t> file_ = 0;
    std::atomic<std::size_t> files_ = 0;
    std::atomic<std::uint64_t> done_ = 0;
    std::atomic<std::uint64_t> total_ = 0;
    std::atomic<std::uint64_t> allBytes_ = 0;
    std::atomic<std::uint64_t> appendedBytes_ = 0;
};

// What the status bar says of a save or copy (`name`, as "Saving") that has
// done `done` of `total` in `elapsed` milliseconds: its share and, once it
// has run for a while, about how long it has left.
QString JobText(const QString& name, std::uint64_t done, std::uint64_t total, std::int64_t elapsed);
