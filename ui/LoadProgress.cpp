#include "LoadProgress.h"

#include <QStatusBar>

namespace {

constexpr qint64 kQuietMilliseconds = 500;

}  // namespace

TLoadProgress::TLoadProgress(QStatusBar& bar) : bar_(bar)
{
    clock_.start();
}

TLoadProgress::~TLoadProgress()
{
    bar_.clearMessage();
}

// Only the status bar repaints here: handling other events in the middle of
// a file would let commands run against a half-read load.
void TLoadProgress::Reading(std::size_t file, std::size_t files, std::uint64_t done, std::uint64_t total)
{
    if (clock_.elapsed() < kQuietMilliseconds)
        return;
    const std::uint64_t percent = total == 0 ? 100 : done * 100 / total;
    bar_.showMessage(QStringLiteral("Reading file %1 of %2: %3 %").arg(file).arg(files).arg(percent));
    bar_.repaint();
}
