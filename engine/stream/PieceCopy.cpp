#include "stream/PieceCopy.h"

#include "files/Errors.h"
#include "stream/PieceWorkers.h"
#include "stream/RowCopier.h"
#include "text/LineReader.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

namespace quorbel {

namespace {

// Large enough that opening the file again for each piece costs nothing
// worth counting, small enough that a piece's output fits a buffer, so that
// a core rarely waits for its turn to write.
constexpr std::uint64_t kPieceSize = std::uint64_t{512} << 10;
constexpr std::uint64_t kToTheEnd = UINT64_MAX;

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
        const bool cut = plans[file].compression == TCompression::kNone;
        std::uint64_t begin = 0;
        for (; cut && begin + kPieceSize < size; begin += kPieceSize)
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
    if (reader.FileBytesRead() != static_cast<std::uint64_t>(plan.state.size) || reader.File().StateNow() != plan.state
        || StateOfName(plan.path) != plan.state)
        throw EFileChanged(plan.name);
}

// What one core keeps from piece to piece.
struct TFileCut {
    TLineReader reader;
    std::unique_ptr<TRowCopier> copier;
    std::size_t copierFile = SIZE_MAX;
};

void CopyPiece(const std::vector<TFilePlan>& plans, std::size_t width, const std::string* fill, const TPiece& piece,
               TFileCut& cut, TPieceOutput& output)
{
    const TFilePlan& plan = plans[piece.file];
    if (cut.copierFile != piece.file) {
        cut.copier = std::make_unique<TRowCopier>(plan.columns, width, plan.lineEnd, fill);
        cut.copierFile = piece.file;
    }
    TLineReader& reader = cut.reader;
    // The byte before the piece tells whether a line starts at its first.
    if (plan.compression == TCompression::kNone) {
        reader.Open(plan.path, piece.begin == 0 ? 0 : piece.begin - 1, piece.end, plan.name);
    } else {
        reader.OpenText(plan.path, plan.name);
        output.SpillUntilTurn();
    }
    if (reader.File().State() != plan.state)
        throw EFileChanged(plan.name);
    std::string_view titleLine;
    if (piece.begin == 0) {
        if (!reader.NextLine(titleLine) || std::hash<std::string_view>()(titleLine) != plan.titleLineHash)
            throw EFileChanged(plan.name);
        cut.copier->Copy(reader, output.Bytes(), piece.end);
    } else if (reader.SkipLine(piece.end)) {
        cut.copier->Copy(reader, output.Bytes(), piece.end);
    }
    // A file is checked once every piece before its last is written, so
    // that a change while any of them was read shows.
    if (piece.end == kToTheEnd) {
        if (piece.begin > 0)
            output.TakeTurn();
        ExpectUnchanged(reader, plan);
    }
}

}  // namespace

void CopyInPieces(const std::vector<TFilePlan>& plans, std::size_t width, TOutputBuffer& output,
                  const TPieceProgress& progress, const std::string* fill)
{
    const std::vector<TPiece> pieces = Pieces(plans);
    const auto cutPieces = [&] {
        return [&plans, width, fill, &pieces, cut = std::make_shared<TFileCut>()](std::size_t piece,
                                                                                  TPieceOutput& output) {
            try {
                CopyPiece(plans, width, fill, pieces[piece], *cut, output);
            } catch (const std::bad_alloc&) {
                throw EOutOfMemory(plans[pieces[piece].file].name);
            }
        };
    };
    std::function<void(std::size_t)> cutHere;
    if (progress) {
        cutHere = [&](std::size_t piece) {
            const TPiece& done = pieces[piece];
            progress(done.file, std::min(done.end, static_cast<std::uint64_t>(plans[done.file].state.size)));
        };
    }
    CutInTurns(pieces.size(), output, cutPieces, cutHere);
}

}  // namespace quorbel
