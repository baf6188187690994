#include "LineReader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quorbel {

namespace {

constexpr std::size_t kBufferSize = std::size_t{4} << 20;

char* Allocate(char* bytes, std::size_t capacity)
{
    auto* allocated = static_cast<char*>(std::realloc(bytes, capacity + kReadPadding));
    if (!allocated) {
        std::free(bytes);
        throw std::bad_alloc();
    }
    std::memset(allocated + capacity, 0, kReadPadding);
    return allocated;
}

}  // namespace

// Small files get a buffer their size, so that reading many of them costs
// no more than their bytes.
TLineReader::TLineReader(const std::string& fileName)
    : file_(fileName),
      capacity_(std::clamp<std::size_t>(file_.Size() + 1, 4096, kBufferSize)),
      buffer_(Allocate(nullptr, capacity_))
{
}

// The position of the next `wanted` at or after begin_, or end_ if there is
// none yet. No byte is searched twice, however long a line grows.
std::size_t TLineReader::Find(TSearch& search, char wanted)
{
    if (search.found != kNone && search.found >= begin_)
        return search.found;
    const std::size_t from = std::max(begin_, search.searchedTo);
    const void* hit = std::memchr(buffer_.get() + from, wanted, end_ - from);
    search.found = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.get()) : kNone;
    search.searchedTo = hit ? search.found : end_;
    return hit ? search.found : end_;
}

bool TLineReader::Next(std::string_view& line)
{
    for (;;) {
        const std::size_t lineBreak = std::min(Find(lf_, '\n'), Find(cr_, '\r'));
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

// Moves the unread rest to the front, or grows the buffer when one line fills
// it, and reads what fits behind it.
void TLineReader::Refill()
{
    const std::size_t shift = begin_;
    const std::size_t rest = end_ - begin_;
    if (rest == capacity_) {
        capacity_ *= 2;
        buffer_.reset(Allocate(buffer_.release(), capacity_));
    } else {
        std::memmove(buffer_.get(), buffer_.get() + shift, rest);
    }
    for (TSearch* search : {&lf_, &cr_}) {
        search->found = search->found != kNone && search->found >= shift ? search->found - shift : kNone;
        search->searchedTo = search->searchedTo >= shift ? search->searchedTo - shift : 0;
    }
    begin_ = 0;
    end_ = rest;
    const std::size_t got = file_.ReadSome(buffer_.get() + end_, capacity_ - end_);
    end_ += got;
    done_ += got;
    atEnd_ = got == 0;
}

}  // namespace quorbel
