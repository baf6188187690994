#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorbel {

// How a file is encoded, as far as reading it goes: bytes as they are, or
// UTF-16 in one of its byte orders, which a byte-order mark at its start
// announces (FF FE little-endian, FE FF big-endian). Such a file, what a
// spreadsheet's "Unicode Text" save writes, is read as its UTF-8; a file
// without the mark stays bytes.
enum class TUtf16Order { kNone, kLittleEndian, kBigEndian };

// The order the first two bytes of a file announce; kNone for fewer bytes.
TUtf16Order Utf16Order(std::string_view start);

// Decodes UTF-16 to UTF-8 piece after piece, however the pieces cut its
// characters; the byte-order mark decodes to UTF-8's own mark, which the
// title line then drops as it drops that of a UTF-8 file. Counts the lines
// (CR LF, CR or LF end one) to name the line that holds an error.
class TUtf16Decoder {
public:
    TUtf16Decoder(TUtf16Order order, std::string fileName) : order_(order), fileName_(std::move(fileName)) {}

    // The most bytes Decode writes for `size` bytes: three for each unit of
    // two bytes, and a unit that an earlier piece left half.
    static constexpr std::size_t MostOut(std::size_t size) { return (size / 2 + 1) * 3; }

    // Decodes the next `size` bytes of the file into `out`, which has room
    // for MostOut(size); returns how many bytes it wrote. Raises ENotUtf16
    // at a low surrogate without a high one before it, or a high one
    // without a low one after it.
    std::size_t Decode(const char* bytes, std::size_t size, char* out);
    // At the end of the file: raises ENotUtf16 where half a unit (an odd
    // number of bytes) or a high surrogate is left over.
    void Finish() const;

private:
    char* Put(char16_t unit, char* out);

    TUtf16Order order_;
    std::string fileName_;
    std::uint64_t line_ = 1;
    bool afterCr_ = false;
    bool halfUnit_ = false;
    unsigned char firstByte_ = 0;
    char16_t highSurrogate_ = 0;
};

}  // namespace quorbel
