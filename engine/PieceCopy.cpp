#include "PieceCopy.h"

#include "Errors.h"
#include "LineReader.h"
#include "PieceTurns.h"
#include "RowCopier.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>

namespace quorbel {

namespace {

// Large enough that opening the file again for each piece costs nothing
// worth counting, small enough that a piece's output fits a buffer, so that
// a core rarely waits for its turn to write.
constexpr std::uint64_t kPieceSize = std::uint64_t{512} << 10;
constexpr std::uint64_t kToTheEnd = UINT64_MAX;

// More cores than these gain little: the output goes through one file.
constexpr unsigned kMostWorkers = 4;

struct TPiece {
    std::size_t file;
    std::uint64_t begin;
    std::uint64_t end;  // kToTheEnd for a file's last piece, which reads on as far as the file goes
};

std::vector<TPiece> Pieces(const std::vector<TFilePlan>& plans)
{
    std::vector<TPiece> pieces;
    for (std::size_t file = 0; file < plans.size(); ++file) {
        const auto size = static_cast<std::uint64_t>(plans[file].state.size);
        std::uint64_t begin = 0;
        for (; begin + kPieceSize < size; begin += kPieceSize)
            pieces.push_back({file, begin, begin + kPieceSize});
        pieces.push_back({file, begin, kToTheEnd});
    }
    return pieces;
}

// Read to exactly the size the title pass saw, still that size and that age,
// and still under its name: the rows copied are the file's rows. Rewritten
// in place within the clock's tick at the same size, a file escapes this,
// but not the comparison of its title line.
void ExpectUnchanged(const TLineReader& reader, const TFilePlan& plan)
{
    if (reader.Done() != static_cast<std::uint64_t>(plan.state.size) || reader.File().StateNow() != plan.state
        || StateOfName(plan.name) != plan.state)
        throw EFileChanged(plan.name);
}

// Two buffers a core: one to cut into while the other's output waits for
// its turn.
constexpr std::size_t kBuffersPerWorker = 2;

class TPieceCopy {
public:
    TPieceCopy(const std::vector<TFilePlan>& plans, std::size_t width, TOutputBuffer& output)
        : plans_(plans), width_(width), pieces_(Pieces(plans)), turns_(output)
    {
    }

    void Run(const TPieceProgress& progress)
    {
        const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
        const std::size_t workers = std::clamp<std::size_t>(pieces_.size(), 1, cores);
        // Made before any core starts and kept until all have stopped: a
        // core's waiting output may be written by another after it stopped.
        std::vector<std::unique_ptr<TWorker>> states;
        for (std::size_t i = 0; i < workers; ++i)
            states.push_back(std::make_unique<TWorker>(turns_));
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
        Work(*states[0], progress);
        for (std::thread& helper : helpers)
            helper.join();
        turns_.RethrowFailure();
    }

private:
    // What one core keeps from piece to piece.
    struct TWorker {
        explicit TWorker(TPieceTurns& turns)
        {
            // A piece's output that outgrows its buffer is written as it
            // comes, in the piece's turn.
            const auto writeInTurn = [this, &turns](std::string_view bytes) {
                TakeTurn(turns);
                turns.Write(bytes);
            };
            for (std::size_t i = 0; i < kBuffersPerWorker; ++i)
                buffers.emplace_back(writeInTurn);
        }

        void TakeTurn(TPieceTurns& turns)
        {
            if (!holdsTurn)
                turns.Take(piece);
            holdsTurn = true;
        }

        std::size_t piece = 0;
        bool holdsTurn = false;
        std::vector<TPieceBuffer> buffers;
        TLineReader reader;
        std::unique_ptr<TRowCopier> copier;
        std::size_t copierFile = SIZE_MAX;
    };

    // Takes the next piece until none is left or one before it failed.
    // Throws nothing, so that every helper is joined.
    void Work(TWorker& worker, const TPieceProgress& progress)
    {
        std::size_t index = 0;
        try {
            while ((index = next_.fetch_add(1)) < pieces_.size() && !turns_.FailedBefore(index)) {
                worker.piece = index;
                worker.holdsTurn = false;
                const TPiece& piece = pieces_[index];
                CopyPiece(piece, worker, turns_.FreeBuffer(worker.buffers, index));
                if (progress)
                    progress(piece.file, std::min(piece.end, static_cast<std::uint64_t>(plans_[piece.file].state.size)));
            }
        } catch (const EPieceStopped&) {
            // A piece before this one failed; its failure is the one raised.
        } catch (...) {
            turns_.Fail(index, std::current_exception());
        }
    }

    void CopyPiece(const TPiece& piece, TWorker& worker, TPieceBuffer& buffer)
    {
        const TFilePlan& plan = plans_[piece.file];
        if (worker.copierFile != piece.file) {
            worker.copier = std::make_unique<TRowCopier>(plan.columns, width_, plan.lineEnd);
            worker.copierFile = piece.file;
        }
        TLineReader& reader = worker.reader;
        // The byte before the piece tells whether a line starts at its first.
        reader.Open(plan.name, piece.begin == 0 ? 0 : piece.begin - 1, piece.end);
        if (reader.File().State() != plan.state)
            throw EFileChanged(plan.name);
        std::string_view titleLine;
        if (piece.begin == 0) {
            if (!reader.NextLine(titleLine) || std::hash<std::string_view>()(titleLine) != plan.titleLineHash)
                throw EFileChanged(plan.name);
            worker.copier->Copy(reader, buffer.bytes, piece.end);
        } else if (reader.SkipLine(piece.end)) {
            worker.copier->Copy(reader, buffer.bytes, piece.end);
        }
        // A file is checked once every piece before its last is written, so
        // that a change while any of them was read shows.
        if (piece.end == kToTheEnd) {
            worker.TakeTurn(turns_);
            ExpectUnchanged(reader, plan);
        }
        if (worker.holdsTurn) {
            buffer.bytes.Flush();
            worker.holdsTurn = false;
            turns_.End(worker.piece);
        } else {
            turns_.Finish(worker.piece, buffer);
        }
    }

    const std::vector<TFilePlan>& plans_;
    const std::size_t width_;
    const std::vector<TPiece> pieces_;
    std::atomic<std::size_t> next_ = 0;
    TPieceTurns turns_;
};

}  // namespace

void CopyInPieces(const std::vector<TFilePlan>& plans, std::size_t width, TOutputBuffer& output,
                  const TPieceProgress& progress)
{
    TPieceCopy(plans, width, output).Run(progress);
}

}  // namespace quorbel
