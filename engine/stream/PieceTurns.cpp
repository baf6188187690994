/*
 * Writes the pieces' output in piece order. next_ is the first unwritten piece, held_ marks a core
 * that writes, waiting_ holds finished buffers by piece, and failed_ is the lowest failed piece.
 * All of these are guarded by mutex_, and changed_ wakes cores that wait for a buffer or a turn.
 * The core that holds the turn ends in WriteWaiting, which drains waiting_ in piece order and then
 * gives the turn up.
 */
#include "stream/PieceTurns.h"

namespace quorbel {

TPieceBuffer& TPieceTurns::FreeBuffer(std::span<TPieceBuffer> buffers, std::size_t piece)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // This is checked on each wake, so a core that waits for a buffer stops once an earlier
        // piece fails.
        if (failed_ < piece)
            throw EPieceStopped();
        for (TPieceBuffer& buffer : buffers) {
            if (!buffer.waiting)
                return buffer;
        }
        changed_.wait(lock);
    }
}

void TPieceTurns::Finish(std::size_t piece, TPieceBuffer& buffer)
{
    std::unique_lock lock(mutex_);
    // Output behind a failed piece is dropped at once, and the buffer stays free.
    if (failed_ < piece) {
        buffer.bytes.Clear();
        buffer.spill.Clear();
        return;
    }
    buffer.waiting = true;
    waiting_.emplace(piece, &buffer);
    // The writer that holds the turn finds this buffer in waiting_ when next_ reaches it.
    if (held_ || next_ != piece)
        return;
    held_ = true;
    WriteWaiting(lock);
}

void TPieceTurns::Take(std::size_t piece)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return (next_ == piece && !held_) || failed_ < piece; });
    if (failed_ < piece)
        throw EPieceStopped();
    held_ = true;
}

bool TPieceTurns::TryTake(std::size_t piece)
{
    const std::lock_guard lock(mutex_);
    if (failed_ < piece)
        throw EPieceStopped();
    if (next_ != piece || held_)
        return false;
    held_ = true;
    return true;
}

void TPieceTurns::End(std::size_t piece)
{
    std::unique_lock lock(mutex_);
    next_ = piece + 1;
    WriteWaiting(lock);
}

void TPieceTurns::WriteWaiting(std::unique_lock<std::mutex>& lock)
{
    for (auto found = waiting_.find(next_); found != waiting_.end() && next_ < failed_; found = waiting_.find(next_)) {
        TPieceBuffer& buffer = *found->second;
        waiting_.erase(found);
        // Writing happens unlocked, so other cores can queue pieces meanwhile, while held_ keeps
        // any other core from writing. For example, with pieces 3 and 4 waiting and next_ at 3,
        // both are written and next_ becomes 5.
        lock.unlock();
        std::exception_ptr failure;
        try {
            buffer.spill.Pass([this](std::string_view bytes) { output_.WriteThrough(bytes); });
            output_.WriteThrough(buffer.bytes.Pending());
        } catch (...) {
            failure = std::current_exception();
        }
        buffer.spill.Clear();
        buffer.bytes.Clear();
        lock.lock();
        buffer.waiting = false;
        // next_ becomes failed_, so nothing waiting behind it is written.
        if (failure) {
            FailLocked(next_, failure);
            break;
        }
        ++next_;
    }
    held_ = false;
    changed_.notify_all();
}

void TPieceTurns::Fail(std::size_t piece, std::exception_ptr failure)
{
    const std::lock_guard lock(mutex_);
    FailLocked(piece, std::move(failure));
    changed_.notify_all();
}

void TPieceTurns::FailLocked(std::size_t piece, std::exception_ptr failure)
{
    // Only the lowest failed piece is kept, and its failure is the one raised.
    if (piece < failed_) {
        failed_ = piece;
        failure_ = std::move(failure);
    }
}

bool TPieceTurns::FailedBefore(std::size_t piece)
{
    const std::lock_guard lock(mutex_);
    return failed_ < piece;
}

void TPieceTurns::RethrowFailure() const
{
    if (failure_)
        std::rethrow_exception(failure_);
}

}  // namespace quorbel
