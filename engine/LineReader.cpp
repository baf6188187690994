#include "LineReader.h"

#include "Errors.h"
#include "RowCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorbel {

namespace {

// The first piece holds most title lines whole; later pieces double up to
// the size that reads fastest and stays in a core's cache while it is cut.
constexpr std::size_t kFirstPiece = std::size_t{16} << 10;
constexpr std::size_t kLargestPiece = std::size_t{256} << 10;

// The first CR or LF in [from, to), or `to`.
const char* FindLineBreak(const char* from, const char* to)
{
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
    const char* searchEnd = lf ? lf : to;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(searchEnd - from)));
    return cr ? cr : searchEnd;
}

}  // namespace

TLineReader::TLineReader(const std::string& fileName) : file_(fileName), pieceSize_(kFirstPiece)
{
    MakeRoom(pieceSize_);
    std::memset(bytes_, 0, kCopyInSlack);
}

// Moves the unread bytes to the front of the reader's own buffer, and grows
// it when they leave no room for `size` bytes more: twice the size, but no
// more than the rest of the file needs, so that a line of a gigabyte does
// not cost two.
void TLineReader::MakeRoom(std::size_t size)
{
    const std::size_t unread = end_ - begin_;
    const bool inBuffer = bytes_ == buffer_.get();
    if (inBuffer && begin_ > 0)
        std::memmove(buffer_.get(), Begin(), unread);
    if (capacity_ - unread < size) {
        const std::size_t fileRest = file_.Size() > done_ ? file_.Size() - done_ : 0;
        const std::size_t capacity = std::max(unread + size, std::min(capacity_ * 2, unread + fileRest + 1));
        auto* grown = static_cast<char*>(std::realloc(buffer_.get(), capacity + kCopyInSlack));
        if (!grown)
            throw EFOpenError(file_.Name(), ENOMEM);
        buffer_.release();
        buffer_.reset(grown);
        capacity_ = capacity;
    }
    if (!inBuffer && unread > 0)
        std::memcpy(buffer_.get(), Begin(), unread);
    bytes_ = buffer_.get();
    begin_ = 0;
    end_ = unread;
}

void TLineReader::EndBytes(std::size_t got)
{
    end_ += got;
    done_ += got;
    atEnd_ = got == 0;
    std::memset(bytes_ + end_, 0, kCopyInSlack);
}

// Once the pieces have grown, and enough of the file is left for a thread to
// pay, the pieces are read ahead.
void TLineReader::ReadMore()
{
    if (!ahead_ && pieceSize_ == kLargestPiece && file_.Size() >= done_ + 2 * kLargestPiece)
        ahead_.emplace(file_, kLargestPiece);
    if (ahead_)
        return TakePiece(ahead_->Next());
    MakeRoom(pieceSize_);
    EndBytes(file_.ReadSome(bytes_ + end_, pieceSize_));
    pieceSize_ = std::min(pieceSize_ * 2, kLargestPiece);
}

void TLineReader::TakePiece(TReadAhead::TPiece piece)
{
    if (piece.size == 0)
        return EndBytes(0);
    const std::size_t unread = end_ - begin_;
    char* const previous = piece_;
    if (unread <= TReadAhead::kFront) {
        std::memcpy(piece.bytes + TReadAhead::kFront - unread, Begin(), unread);
        piece_ = bytes_ = piece.bytes;
        begin_ = TReadAhead::kFront - unread;
        end_ = TReadAhead::kFront;
    } else {
        MakeRoom(piece.size);
        std::memcpy(bytes_ + end_, piece.bytes + TReadAhead::kFront, piece.size);
        ahead_->GiveBack(piece.bytes);
        piece_ = nullptr;
    }
    if (previous && previous != piece_)
        ahead_->GiveBack(previous);
    EndBytes(piece.size);
}

// Looks at each byte once however many pieces a line spans.
bool TLineReader::NextLine(std::string_view& line)
{
    std::size_t scanned = 0;
    for (;;) {
        const char* found = FindLineBreak(Begin() + scanned, End());
        // A CR that ends what is read may be the first half of a CR LF.
        const bool complete = found != End() && !(*found == '\r' && found + 1 == End() && !atEnd_);
        if (complete || (atEnd_ && Begin() != End())) {
            line = std::string_view(Begin(), static_cast<std::size_t>(found - Begin()));
            TakeTo(found == End() ? found : found + 1 + (found[0] == '\r' && found[1] == '\n'));
            return true;
        }
        if (atEnd_)
            return false;
        scanned = static_cast<std::size_t>(found - Begin());
        ReadMore();
    }
}

bool TLineReader::HasMore()
{
    while (Begin() == End() && !atEnd_)
        ReadMore();
    return Begin() != End();
}

}  // namespace quorbel
