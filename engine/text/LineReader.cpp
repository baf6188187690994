#include "text/LineReader.h"

#include "files/Errors.h"
#include "files/InputFile.h"

#include <algorithm>
#include <cstring>

namespace quorbel {

namespace {

constexpr std::size_t kSmallestPiece = std::size_t{16} << 10;
constexpr std::size_t kLargestPiece = std::size_t{256} << 10;
// What the last read up to where the caller plans to read takes beyond it:
// enough to finish the line there in most files, without another read.
constexpr std::size_t kPastPlan = std::size_t{4} << 10;

// The first CR or LF in [from, to), or `to`.
const char* FindLineBreak(const char* from, const char* to)
{
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
    const char* searchEnd = lf ? lf : to;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(searchEnd - from)));
    return cr ? cr : searchEnd;
}

// Past a line break: CR LF is one.
const char* AfterLineBreak(const char* lineBreak)
{
    return lineBreak + 1 + (lineBreak[0] == '\r' && lineBreak[1] == '\n');
}

}  // namespace

void TLineReader::Open(const std::string& fileName, std::uint64_t offset, std::uint64_t readTo,
                       const std::string& shownName)
{
    file_.reset();
    file_.emplace(fileName, shownName.empty() ? fileName : shownName, offset);
    Start(offset, readTo);
}

void TLineReader::Start(std::uint64_t offset, std::uint64_t readTo)
{
    readTo_ = readTo;
    pieceSize_ = kSmallestPiece;
    begin_ = end_ = 0;
    done_ = offset;
    atEnd_ = false;
    learnsEncoding_ = false;
    decoder_.reset();
    MakeRoom(kSmallestPiece);
    std::memset(buffer_.get(), 0, kCopyInSlack);
}

void TLineReader::OpenText(const std::string& fileName, const std::string& shownName)
{
    file_.reset();
    file_.emplace(fileName, shownName.empty() ? fileName : shownName);
    Start(0, 0);
    learnsEncoding_ = true;
}

// Where nothing has been taken yet, the buffer holds the file from its
// start; a line taken has ended within the first byte, which no mark does.
void TLineReader::LearnEncoding()
{
    learnsEncoding_ = false;
    if (begin_ != 0)
        return;
    order_ = Utf16Order(std::string_view(Begin(), end_ - begin_));
    if (order_ == TUtf16Order::kNone)
        return;
    decoder_.emplace(order_, File().Name());
    raw_.assign(Begin(), End());
    begin_ = end_ = 0;
    MakeRoom(TUtf16Decoder::MostOut(raw_.size()));
    end_ = decoder_->Decode(raw_.data(), raw_.size(), buffer_.get());
    done_ = end_;
    if (atEnd_)
        decoder_->Finish();
    std::memset(buffer_.get() + end_, 0, kCopyInSlack);
}

TUtf16Order TLineReader::Encoding()
{
    while (learnsEncoding_)
        ReadMore();
    return decoder_ ? order_ : TUtf16Order::kNone;
}

void TLineReader::ReadDecoded(std::size_t size)
{
    MakeRoom(TUtf16Decoder::MostOut(size));
    if (raw_.size() < size)
        raw_.resize(size);
    const std::size_t got = file_->ReadSome(raw_.data(), size);
    if (got == 0)
        decoder_->Finish();
    const std::size_t made = decoder_->Decode(raw_.data(), got, buffer_.get() + end_);
    end_ += made;
    done_ += made;
    atEnd_ = got == 0;
    std::memset(buffer_.get() + end_, 0, kCopyInSlack);
}

// Moves the unread bytes to the front, and grows the buffer when they leave
// no room for `size` bytes more: twice the size, but no more than the rest
// of the file needs, so that a line of a gigabyte does not cost two.
void TLineReader::MakeRoom(std::size_t size)
{
    const std::size_t unread = end_ - begin_;
    if (begin_ > 0)
        std::memmove(buffer_.get(), Begin(), unread);
    begin_ = 0;
    end_ = unread;
    if (capacity_ - end_ >= size)
        return;
    const std::size_t needed = end_ + size;
    // The text of a compressed file has no size to keep to.
    const std::uint64_t textSize = file_->Compression() == TCompression::kNone ? Size() : UINT64_MAX / 2;
    const std::size_t fileRest = textSize > done_ ? textSize - done_ : 0;
    const std::size_t capacity = std::max(needed, std::min(capacity_ * 2, end_ + fileRest + 1));
    auto* grown = static_cast<char*>(std::realloc(buffer_.get(), capacity + kCopyInSlack));
    if (!grown)
        throw EOutOfMemory(File().Name());
    buffer_.release();
    buffer_.reset(grown);
    capacity_ = capacity;
}

void TLineReader::ReadMore()
{
    const std::uint64_t planned = done_ < readTo_ ? readTo_ - done_ : 0;
    std::size_t size = pieceSize_;
    if (planned > kLargestPiece + kPastPlan)
        size = kLargestPiece;
    else if (planned > 0)
        size = static_cast<std::size_t>(planned) + kPastPlan;
    else
        pieceSize_ = std::min(pieceSize_ * 2, kLargestPiece);
    if (decoder_)
        return ReadDecoded(size);
    MakeRoom(size);
    const std::size_t got = file_->ReadSome(buffer_.get() + end_, size);
    end_ += got;
    done_ += got;
    atEnd_ = got == 0;
    std::memset(buffer_.get() + end_, 0, kCopyInSlack);
    if (learnsEncoding_ && (end_ >= 2 || atEnd_))
        LearnEncoding();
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
            TakeTo(found == End() ? found : AfterLineBreak(found));
            return true;
        }
        if (atEnd_)
            return false;
        scanned = static_cast<std::size_t>(found - Begin());
        ReadMore();
    }
}

bool TLineReader::SkipLine(std::uint64_t limit)
{
    for (;;) {
        const char* found = FindLineBreak(Begin(), End());
        if (found == End()) {
            TakeTo(found);
            if (atEnd_ || Offset() >= limit)
                return false;
        } else if (Offset() + static_cast<std::uint64_t>(found - Begin()) >= limit) {
            return false;
        } else if (*found == '\r' && found + 1 == End() && !atEnd_) {
            TakeTo(found);
        } else {
            TakeTo(AfterLineBreak(found));
            return true;
        }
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
