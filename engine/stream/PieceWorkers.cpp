#include "stream/PieceWorkers.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace quorbel {

namespace {

// More cores than these gain little: the output goes through one file.
constexpr unsigned kMostWorkers = 4;

// Two buffers a core: one to cut into while the other's output waits for
// its turn.
constexpr std::size_t kBuffersPerWorker = 2;

class TPieceWorkers {
public:
    TPieceWorkers(std::size_t count, TOutputBuffer& output) : count_(count), turns_(output) {}

    void Run(const std::function<TPieceCut()>& cutPieces, const std::function<void(std::size_t)>& cutHere)
    {
        const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
        const std::size_t workers = std::clamp<std::size_t>(count_, 1, cores);
        // Made before any core starts and kept until all have stopped: a
        // core's waiting output may be written by another after it stopped.
        std::vector<std::unique_ptr<TWorker>> states;
        for (std::size_t i = 0; i < workers; ++i)
            states.push_back(std::make_unique<TWorker>(turns_, cutPieces()));
        std::vector<std::thread> helpers;
        helpers.reserve(workers);
        try {
            while (helpers.size() + 1 < workers) {
                TWorker& worker = *states[helpers.size() + 1];
                helpers.emplace_back([this, &worker] { Work(worker, {}); });
            }
        } catch (const std::system_error&) {
            // Fewer cores then.
        }
        Work(*states[0], cutHere);
        for (std::thread& helper : helpers)
            helper.join();
        turns_.RethrowFailure();
    }

private:
    // What one core keeps from piece to piece.
    struct TWorker {
        TWorker(TPieceTurns& turns, TPieceCut cutPiece) : cut(std::move(cutPiece)), output(turns)
        {
            const auto overflow = [this](std::string_view bytes) { output.Overflow(bytes); };
            for (std::size_t i = 0; i < kBuffersPerWorker; ++i)
                buffers.emplace_back(overflow);
        }

        TPieceCut cut;
        TPieceOutput output;
        std::vector<TPieceBuffer> buffers;
    };

    // Takes the next piece until none is left or one before it failed.
    // Throws nothing, so that every helper is joined.
    void Work(TWorker& worker, const std::function<void(std::size_t)>& cutHere)
    {
        std::size_t index = 0;
        try {
            while ((index = next_.fetch_add(1)) < count_ && !turns_.FailedBefore(index)) {
                CutPiece(worker, index);
                if (cutHere)
                    cutHere(index);
            }
        } catch (const EPieceStopped&) {
            // A piece before this one failed; its failure is the one raised.
        } catch (...) {
            turns_.Fail(index, std::current_exception());
        }
    }

    void CutPiece(TWorker& worker, std::size_t index)
    {
        TPieceBuffer& buffer = turns_.FreeBuffer(worker.buffers, index);
        worker.output.Begin(index, buffer);
        worker.cut(index, worker.output);
        if (worker.output.HoldsTurn()) {
            buffer.bytes.Flush();
            turns_.End(index);
        } else {
            turns_.Finish(index, buffer);
        }
    }

    const std::size_t count_;
    std::atomic<std::size_t> next_ = 0;
    TPieceTurns turns_;
};

}  // namespace

void TPieceOutput::TakeTurn()
{
    if (holdsTurn_)
        return;
    turns_.Take(piece_);
    holdsTurn_ = true;
    WriteSpilled();
}

// Written as it comes, in the piece's turn, or kept until then.
void TPieceOutput::Overflow(std::string_view bytes)
{
    if (!holdsTurn_ && spills_) {
        holdsTurn_ = turns_.TryTake(piece_);
        if (holdsTurn_)
            WriteSpilled();
        else if (buffer_->spill.Add(bytes))
            return;
    }
    TakeTurn();
    turns_.Write(bytes);
}

void TPieceOutput::WriteSpilled()
{
    buffer_->spill.Pass([this](std::string_view bytes) { turns_.Write(bytes); });
}

void CutInTurns(std::size_t count, TOutputBuffer& output, const std::function<TPieceCut()>& cutPieces,
                const std::function<void(std::size_t piece)>& cutHere)
{
    TPieceWorkers(count, output).Run(cutPieces, cutHere);
}

}  // namespace quorbel
