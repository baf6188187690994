#pragma once

#include "files/OutputFile.h"
#include "stream/PieceTurns.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace quorbel {

// The buffer a core cuts its piece into.
class TPieceOutput {
public:
    explicit TPieceOutput(TPieceTurns& turns) : turns_(turns) {}

    TOutputBuffer& Bytes() { return buffer_->bytes; }
    // Waits until every piece before this one is written; from then on what
    // the piece cuts is written as it comes.
    void TakeTurn();
    // For a piece that takes long: output that outgrows the buffer before
    // the turn comes waits on disk (see TPieceSpill) rather than the core.
    void SpillUntilTurn() { spills_ = true; }

    // For the cores that hand out the pieces.
    void Begin(std::size_t piece, TPieceBuffer& buffer)
    {
        piece_ = piece;
        buffer_ = &buffer;
        holdsTurn_ = false;
        spills_ = false;
    }
    bool HoldsTurn() const { return holdsTurn_; }
    // Takes the output that outgrew the buffer.
    void Overflow(std::string_view bytes);

private:
    void WriteSpilled();

    TPieceTurns& turns_;
    TPieceBuffer* buffer_ = nullptr;
    std::size_t piece_ = 0;
    bool holdsTurn_ = false;
    bool spills_ = false;
};

// Cuts one piece into its output. Each core makes its own, so that it may
// keep what it needs from one piece to the next.
using TPieceCut = std::function<void(std::size_t piece, TPieceOutput& output)>;

// Cuts pieces 0 to count - 1 on the processor's cores and writes their
// output to `output` in their order, as if one core had cut them one after
// another. `cutPieces` makes a core's cut; `cutHere` is told, on the calling
// thread, of each piece cut there. After a failure, the pieces before it are
// still written and none after it; the failure of the first failing piece is
// raised.
void CutInTurns(std::size_t count, TOutputBuffer& output, const std::function<TPieceCut()>& cutPieces,
                const std::function<void(std::size_t piece)>& cutHere);

}  // namespace quorbel
