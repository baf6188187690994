#include "LineReader.h"

#include <algorithm>
#include <cstring>

namespace quorbel {

namespace {

constexpr std::size_t kBufferSize = std::size_t{4} << 20;

}  // namespace

// Small files get a buffer their size, so that reading many of them costs
// no more than their bytes.
TLineReader::TLineReader(const std::string& fileName)
    : file_(fileName), capacity_(std::clamp<std::size_t>(file_.Size() + 1, 4096, kBufferSize))
{
    buffer_.reset(new char[capacity_ + kReadPadding]);
    std::memset(buffer_.get() + capacity_, 0, kReadPadding);
}

// The position of the next `wanted` at or after begin_, or end_ if the
// buffer has none; a search is repeated only once the line start passes it.
std::size_t TLineReader::Find(std::size_t& cached, char wanted)
{
    if (cached == kUnknown || cached < begin_) {
        const void* hit = std::memchr(buffer_.get() + begin_, wanted, end_ - begin_);
        cached = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.get()) : end_;
    }
    return cached;
}

bool TLineReader::Next(std::string_view& line)
{
    for (;;) {
        const std::size_t lineBreak = std::min(Find(nextLf_, '\n'), Find(nextCr_, '\r'));
        const char* bytes = buffer_.get();
        // A CR at the end of the buffer may be the first half of CR LF.
        const bool undecided = lineBreak + 1 == end_ && bytes[lineBreak] == '\r' && !atEnd_;
        if (lineBreak < end_ && !undecided) {
            const bool crLf = bytes[lineBreak] == '\r' && lineBreak + 1 < end_ && bytes[lineBreak + 1] == '\n';
            line = std::string_view(bytes + begin_, lineBreak - begin_);
            begin_ = lineBreak + (crLf ? 2 : 1);
            return true;
        }
        if (atEnd_) {
            if (begin_ == end_)
                return false;
            line = std::string_view(bytes + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
        Refill();
    }
}

// Moves the unread rest to the front, growing the buffer when one line fills
// it, and reads what fits behind it.
void TLineReader::Refill()
{
    std::size_t rest = end_ - begin_;
    if (rest == capacity_) {
        std::unique_ptr<char[]> grown(new char[2 * capacity_ + kReadPadding]);
        std::memcpy(grown.get(), buffer_.get() + begin_, rest);
        std::memset(grown.get() + 2 * capacity_, 0, kReadPadding);
        buffer_ = std::move(grown);
        capacity_ *= 2;
    } else {
        std::memmove(buffer_.get(), buffer_.get() + begin_, rest);
    }
    begin_ = 0;
    end_ = rest;
    const std::size_t got = file_.ReadSome(buffer_.get() + end_, capacity_ - end_);
    end_ += got;
    done_ += got;
    atEnd_ = got == 0;
    // Positions found before the move, or not found in less data, are stale.
    nextLf_ = nextCr_ = kUnknown;
}

}  // namespace quorbel
