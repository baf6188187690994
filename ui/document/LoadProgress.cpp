/*
 * Turns counters that a reading thread stores, and the counts of other jobs, into status-bar text
 * for the window's thread. Reading overwrites the current file's place and bytes, Appended adds
 * each finished file's bytes to a running sum, and Text joins both with the elapsed time into a
 * share and an estimate of what is left.
 */
#include "document/LoadProgress.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Text stays empty until then, so a short load shows no message.
constexpr std::int64_t kQuietMilliseconds = 500;
// Before this, too little has been read for the rate to mean much.
constexpr std::int64_t kEstimateAfterMilliseconds = 2000;

QString TimeText(double seconds)
{
    // Below 90 s the seconds are rounded up, at least 1; 150 s reads 3 min.
    if (seconds < 90)
        return QCoreApplication::translate("TLoadProgress", "%1 s")
            .arg(std::max(1, static_cast<int>(std::ceil(seconds))));
    return QCoreApplication::translate("TLoadProgress", "%1 min").arg(static_cast<int>(std::ceil(seconds / 60)));
}

QString TimeLeftText(std::uint64_t done, std::uint64_t all, std::int64_t elapsed)
{
    if (elapsed < kEstimateAfterMilliseconds || done == 0 || done >= all)
        return {};
    // The rate so far is taken to hold: 300 of 1200 bytes in 4000 ms leaves 900 / 300 * 4 = 12 s.
    const double left = static_cast<double>(all - done) / static_cast<double>(done) * elapsed / 1000;
    return QCoreApplication::translate("TLoadProgress", ", about %1 left").arg(TimeText(left));
}

}  // namespace

void TLoadProgress::Starting(std::uint64_t bytes) { allBytes_ = bytes; }

bool TLoadProgress::Reading(std::size_t file, std::size_t files, std::uint64_t done, std::uint64_t total)
{
    file_ = file;
    files_ = files;
    done_ = done;
    total_ = total;
    return !stopped_;
}

void TLoadProgress::Appended()
{
    // exchange takes the file's total and zeroes it, and done_ is cleared, so read in Text never
    // counts that file twice.
    appendedBytes_ += total_.exchange(0);
    done_ = 0;
}

QString TLoadProgress::Text(std::int64_t elapsed) const
{
    if (elapsed < kQuietMilliseconds || file_ == 0)
        return {};
    const std::uint64_t total = total_;
    const std::uint64_t percent = total == 0 ? 100 : done_ * 100 / total;
    QString text =
        QCoreApplication::translate("TLoadProgress", "Reading file %1 of %2: %3 %").arg(file_).arg(files_).arg(percent);
    // The files may have grown since the load began; what is read counts.
    const std::uint64_t read = appendedBytes_ + done_;
    const std::uint64_t all = std::max<std::uint64_t>(allBytes_, read);
    return text + TimeLeftText(read, all, elapsed);
}

QString JobText(const QString& name, std::uint64_t done, std::uint64_t total, std::int64_t elapsed)
{
    const std::uint64_t percent = total == 0 ? 0 : done * 100 / total;
    return QCoreApplication::translate("TLoadProgress", "%1: %2 %%3 (Esc stops)")
        .arg(name)
        .arg(percent)
        .arg(TimeLeftText(done, total, elapsed));
}
