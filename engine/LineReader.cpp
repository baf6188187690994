#include "LineReader.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorbel {

namespace {

constexpr std::size_t kBufferSize = std::size_t{4} << 20;
constexpr std::size_t kBlock = 16;

// Where in the sixteen bytes at `bytes` a tab, LF or CR stands, one bit each.
unsigned SeparatorMask(const char* bytes)
{
#ifdef __SSE2__
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i any = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\t')),
                                     _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')),
                                                  _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))));
    return static_cast<unsigned>(_mm_movemask_epi8(any));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < kBlock; ++i) {
        if (bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r')
            mask |= 1u << i;
    }
    return mask;
#endif
}

}  // namespace

// Small files get a buffer their size, so that reading many of them costs
// no more than their bytes.
TLineReader::TLineReader(const std::string& fileName)
    : file_(fileName),
      capacity_(std::clamp<std::size_t>(file_.Size() + 1, 4096, kBufferSize)),
      buffer_(ResizeContentBuffer(nullptr, capacity_, fileName))
{
}

bool TLineReader::Next(std::string_view& line, std::vector<std::string_view>& fields, std::size_t fieldLimit)
{
    for (;;) {
        if (CutLine(line, fields, fieldLimit))
            return true;
        if (atEnd_) {
            if (begin_ == end_)
                return false;
            line = std::string_view(buffer_.get() + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
        Refill();
    }
}

// Cuts the line that starts at begin_ if its end is in the buffer, looking at
// sixteen bytes at a time for tabs and line breaks alike. Otherwise it leaves
// in `fields` the fields up to the buffer's end: the last line of the file
// needs no more, and any other line is cut again once more is read.
bool TLineReader::CutLine(std::string_view& line, std::vector<std::string_view>& fields, std::size_t fieldLimit)
{
    const char* bytes = buffer_.get();
    fields.clear();
    std::size_t fieldStart = begin_;
    const auto cut = [&](std::size_t at) {
        if (fields.size() < fieldLimit)
            fields.emplace_back(bytes + fieldStart, at - fieldStart);
        fieldStart = at + 1;
    };
    for (std::size_t block = begin_; block < end_; block += kBlock) {
        unsigned mask = SeparatorMask(bytes + block);
        if (end_ - block < kBlock)
            mask &= (1u << (end_ - block)) - 1;
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t at = block + static_cast<std::size_t>(__builtin_ctz(mask));
            if (bytes[at] == '\t') {
                cut(at);
                continue;
            }
            // A CR at the end of the buffer may be the first half of CR LF.
            if (bytes[at] == '\r' && at + 1 == end_ && !atEnd_)
                return false;
            const bool crLf = bytes[at] == '\r' && at + 1 < end_ && bytes[at + 1] == '\n';
            cut(at);
            line = std::string_view(bytes + begin_, at - begin_);
            begin_ = at + (crLf ? 2 : 1);
            return true;
        }
    }
    cut(end_);
    return false;
}

// Moves the unread rest to the front, or grows the buffer when one line fills
// it, and reads what fits behind it.
void TLineReader::Refill()
{
    const std::size_t rest = end_ - begin_;
    if (rest == capacity_) {
        // Twice the size, but no more than the rest of the file needs: a
        // line of a gigabyte should not cost two.
        const std::size_t needed = rest + (file_.Size() > done_ ? file_.Size() - done_ : 0) + 1;
        capacity_ = needed > capacity_ ? std::min(capacity_ * 2, needed) : capacity_ * 2;
        buffer_.reset(ResizeContentBuffer(buffer_.release(), capacity_, file_.Name()));
    } else {
        std::memmove(buffer_.get(), buffer_.get() + begin_, rest);
    }
    begin_ = 0;
    end_ = rest;
    const std::size_t got = file_.ReadSome(buffer_.get() + end_, capacity_ - end_);
    end_ += got;
    done_ += got;
    atEnd_ = got == 0;
}

}  // namespace quorbel
