#include "PieceCopy.h"

#include "Errors.h"
#include "LineReader.h"
#include "RowCopier.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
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

// Unwinds a worker whose piece comes after one that failed.
struct TStopped {};

// Whose turn it is to write, by piece number, and the first piece that
// failed.
class TTurns {
public:
    // Waits until the pieces before `piece` are written.
    void Await(std::size_t piece)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return current_ == piece || failed_ < piece; });
        if (failed_ < piece)
            throw TStopped();
    }
    void Pass(std::size_t piece)
    {
        {
            const std::lock_guard lock(mutex_);
            current_ = piece + 1;
        }
        changed_.notify_all();
    }
    void Fail(std::size_t piece, std::exception_ptr failure)
    {
        {
            const std::lock_guard lock(mutex_);
            if (piece < failed_) {
                failed_ = piece;
                failure_ = std::move(failure);
            }
        }
        changed_.notify_all();
    }
    bool FailedBefore(std::size_t piece)
    {
        const std::lock_guard lock(mutex_);
        return failed_ < piece;
    }
    // Once every worker has stopped.
    void RethrowFailure() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t current_ = 0;
    std::size_t failed_ = SIZE_MAX;
    std::exception_ptr failure_;
};

class TPieceCopy {
public:
    TPieceCopy(const std::vector<TFilePlan>& plans, std::size_t width, TOutputBuffer& output)
        : plans_(plans), width_(width), output_(output), pieces_(Pieces(plans))
    {
    }

    void Run(const TPieceProgress& progress)
    {
        const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
        std::vector<std::thread> helpers;
        helpers.reserve(cores);
        try {
            while (helpers.size() + 1 < std::min<std::size_t>(cores, pieces_.size()))
                helpers.emplace_back([this] { Work({}); });
        } catch (const std::system_error&) {
            // Fewer cores then.
        }
        Work(progress);
        for (std::thread& helper : helpers)
            helper.join();
        turns_.RethrowFailure();
    }

private:
    // What one core keeps from piece to piece.
    struct TWorker {
        explicit TWorker(TPieceCopy& copy)
            : output([this, &copy](std::string_view bytes) {
                  copy.turns_.Await(piece);
                  copy.output_.WriteThrough(bytes);
              })
        {
        }

        std::size_t piece = 0;
        TLineReader reader;
        TOutputBuffer output;
        std::unique_ptr<TRowCopier> copier;
        std::size_t copierFile = SIZE_MAX;
    };

    // Takes the next piece until none is left or one before it failed.
    // Throws nothing, so that every helper is joined.
    void Work(const TPieceProgress& progress)
    {
        std::size_t index = 0;
        try {
            TWorker worker(*this);
            while ((index = next_.fetch_add(1)) < pieces_.size() && !turns_.FailedBefore(index)) {
                worker.piece = index;
                const TPiece& piece = pieces_[index];
                CopyPiece(piece, worker);
                if (progress)
                    progress(piece.file, std::min(piece.end, static_cast<std::uint64_t>(plans_[piece.file].state.size)));
            }
        } catch (const TStopped&) {
            // A piece before this one failed; its failure is the one raised.
        } catch (...) {
            turns_.Fail(index, std::current_exception());
        }
    }

    void CopyPiece(const TPiece& piece, TWorker& worker)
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
            worker.copier->Copy(reader, worker.output, piece.end);
        } else if (reader.SkipLine(piece.end)) {
            worker.copier->Copy(reader, worker.output, piece.end);
        }
        worker.output.Flush();
        turns_.Await(worker.piece);
        if (piece.end == kToTheEnd)
            ExpectUnchanged(reader, plan);
        turns_.Pass(worker.piece);
    }

    const std::vector<TFilePlan>& plans_;
    const std::size_t width_;
    TOutputBuffer& output_;
    const std::vector<TPiece> pieces_;
    std::atomic<std::size_t> next_ = 0;
    TTurns turns_;
};

}  // namespace

void CopyInPieces(const std::vector<TFilePlan>& plans, std::size_t width, TOutputBuffer& output,
                  const TPieceProgress& progress)
{
    TPieceCopy(plans, width, output).Run(progress);
}

}  // namespace quorbel
