#pragma once

#include "files/OutputFile.h"
#include "stream/PieceSpill.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <map>
#include <mutex>
#include <span>
#include <string_view>

namespace quorbel {

// Raised in a core whose piece comes after one that failed: that failure is
// the one to report.
struct EPieceStopped {};

// A buffer that a core cuts a piece into, and whether its output waits for
// its turn to be written; what outgrew the buffer before the turn came may
// wait in `spill`, and is written first.
struct TPieceBuffer {
    explicit TPieceBuffer(TOutputBuffer::TSink sink) : bytes(std::move(sink)) {}

    TOutputBuffer bytes;
    TPieceSpill spill;
    bool waiting = false;
};

// Writes the output of the pieces in their order, whichever core cut them.
// A core that finishes a piece before the pieces ahead of it are written
// leaves the output waiting in its buffer and goes on with another buffer,
// so that cores rarely sleep: sleeping and waking cost more than the wait.
// Whoever finishes the piece whose turn has come writes it and the waiting
// output behind it. A piece that writes as it goes, because its output
// outgrows a buffer or because it must look at its file once every piece
// before it is written, takes the turn first. After a failure, the pieces
// before the failed one are still written and none after it.
class TPieceTurns {
public:
    explicit TPieceTurns(TOutputBuffer& output) : output_(output) {}

    // A buffer among `buffers` that holds no waiting output, once there is
    // one; raises EPieceStopped when a piece before `piece` has failed.
    TPieceBuffer& FreeBuffer(std::span<TPieceBuffer> buffers, std::size_t piece);
    // Leaves the finished output of `piece` for its turn; writes it, and the
    // waiting output behind it, when the turn has come.
    void Finish(std::size_t piece, TPieceBuffer& buffer);
    // Waits until every piece before `piece` is written, then holds the turn
    // until End; raises EPieceStopped when one of them has failed.
    void Take(std::size_t piece);
    // Take without the wait: false where the turn has not come.
    bool TryTake(std::size_t piece);
    // Writes bytes of the piece that holds the turn.
    void Write(std::string_view bytes) { output_.WriteThrough(bytes); }
    // Ends the turn of `piece`, whose output is written, and writes the
    // waiting output behind it.
    void End(std::size_t piece);

    // Records that `piece` failed. Every piece before it is written or
    // still to be, so a turn it held matters to none that goes on.
    void Fail(std::size_t piece, std::exception_ptr failure);
    bool FailedBefore(std::size_t piece);
    // Once every core has stopped.
    void RethrowFailure() const;

private:
    // With the turn held: writes waiting output for as long as the next
    // piece's is there, then gives up the turn.
    void WriteWaiting(std::unique_lock<std::mutex>& lock);
    void FailLocked(std::size_t piece, std::exception_ptr failure);

    TOutputBuffer& output_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;  // the first piece not written
    bool held_ = false;     // a core writes
    std::map<std::size_t, TPieceBuffer*> waiting_;
    std::size_t failed_ = SIZE_MAX;
    std::exception_ptr failure_;
};

}  // namespace quorbel
