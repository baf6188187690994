/*
 * Runs a thread that reads the file into a fixed set of buffers and queues them in file order, all
 * under one mutex and condition variable. Next and GiveBack trade buffers with Run, and the
 * destructor stops the thread and joins it.
 */
#include "ReadAhead.h"

#include "Errors.h"
#include "RowCopy.h"

namespace quorbel {

namespace {

// One piece with the reader, one being read, two read ahead.
constexpr std::size_t kPieces = 4;

}  // namespace

TReadAhead::TReadAhead(TInputFile& file, std::size_t pieceSize) : file_(file), pieceSize_(pieceSize)
{
    for (std::size_t i = 0; i < kPieces; ++i)
        empty_.push_back(pieces_.emplace_back(new char[kFront + pieceSize_ + kCopyInSlack]).get());
    thread_ = std::thread(&TReadAhead::Run, this);
}

TReadAhead::~TReadAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

TReadAhead::TPiece TReadAhead::Next()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !full_.empty() || failure_ || ended_; });
    // Queued pieces come before a failure, so bytes read before an error still reach the reader.
    if (!full_.empty()) {
        const TPiece piece = full_.front();
        full_.pop_front();
        return piece;
    }
    if (failure_)
        std::rethrow_exception(failure_);
    // After the end, every call returns size 0.
    return {nullptr, 0};
}

void TReadAhead::GiveBack(char* bytes)
{
    {
        const std::lock_guard lock(mutex_);
        empty_.push_back(bytes);
    }
    changed_.notify_all();
}

void TReadAhead::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !empty_.empty(); });
        if (stopping_)
            return;
        char* piece = empty_.back();
        empty_.pop_back();
        // The read runs unlocked, so Next and GiveBack can go on meanwhile.
        lock.unlock();
        std::size_t got = 0;
        std::exception_ptr failure;
        try {
            got = file_.ReadSome(piece + kFront, pieceSize_);
        } catch (const EQuorbelError&) {
            failure = std::current_exception();
        }
        lock.lock();
        // A failure or a zero-byte read ends the thread for good: the buffer goes back and ended_
        // wakes Next.
        if (failure || got == 0) {
            empty_.push_back(piece);
            failure_ = failure;
            ended_ = true;
            changed_.notify_all();
            return;
        }
        full_.push_back({piece, got});
        changed_.notify_all();
    }
}

}  // namespace quorbel
