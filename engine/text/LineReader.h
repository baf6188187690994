#pragma once

#include "files/InputFile.h"
#include "files/UnpackedInput.h"
#include "text/Utf16.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// Reads a file from a given place on, piece by piece, for a caller that takes
// whole lines from the front of what is unread, one at a time or as many as a
// piece holds. Lines are cut exactly as TTextFile cuts them. Up to where the
// caller plans to read, the pieces have a size that a core's cache keeps,
// and the last of them reaches a few kilobytes past; from there on they
// start small, so that finishing a line, or reading only the first line of
// a file, costs little more than that line, and grow. A line longer than the
// buffer grows it. The buffer is kept from one file to the next.
//
// Opened as a text, a compressed file is read as its text (see
// TUnpackedInput), and one whose text begins with a UTF-16 byte-order mark
// as its UTF-8 (see TUtf16Decoder): then every place and count of bytes but
// Size() and FileBytesRead() is one of that text.
class TLineReader {
public:
    TLineReader() = default;
    explicit TLineReader(const std::string& fileName) { OpenText(fileName); }

    // Reads `fileName` from byte `offset` on, in the largest pieces up to
    // byte `readTo`, as bytes. Messages name `shownName` where it is given:
    // the file that `fileName`, a copy, stands for.
    void Open(const std::string& fileName, std::uint64_t offset, std::uint64_t readTo,
              const std::string& shownName = {});
    // Reads `fileName` from its start as a text, as above.
    void OpenText(const std::string& fileName, const std::string& shownName = {});
    // How the file is encoded: kNone but for a text in UTF-16. Reads as far
    // as it takes to tell.
    TUtf16Order Encoding();

    // The bytes read and not yet taken. Behind them stand kCopyInSlack
    // readable bytes, the first of them 0.
    const char* Begin() const { return buffer_.get() + begin_; }
    const char* End() const { return buffer_.get() + end_; }
    void TakeTo(const char* to) { begin_ = static_cast<std::size_t>(to - buffer_.get()); }
    // Where in the file Begin() stands.
    std::uint64_t Offset() const { return done_ - (end_ - begin_); }
    // Reads the next piece behind the unread bytes, or learns that the file
    // ends.
    void ReadMore();
    // Whether the file has ended: the unread bytes are all there is.
    bool AtEnd() const { return atEnd_; }

    // The next line, valid until the next call, followed by at least
    // kReadPadding readable bytes; false at the end of the file.
    bool NextLine(std::string_view& line);
    // Takes the rest of the line that reading is in, with its line end, when
    // that line end stands before the file's byte `limit`; false when it
    // does not. The bytes passed are not kept, however many they are.
    bool SkipLine(std::uint64_t limit);
    // Whether any byte follows the lines taken.
    bool HasMore();

    // How far reading has come, and the file's size when it was opened.
    std::uint64_t Done() const { return done_; }
    std::uint64_t Size() const { return file_->File().Size(); }
    const TInputFile& File() const { return file_->File(); }
    // The bytes read from the file itself: compressed ones for a compressed
    // file, counted from its start.
    std::uint64_t FileBytesRead() const { return file_->FileBytesRead(); }
    TCompression Compression() const { return file_->Compression(); }

private:
    // Not a TByteBuffer: this buffer holds a piece or one long line, a few
    // megabytes that move down within it after every line taken, and needs
    // kCopyInSlack bytes behind it rather than kReadPadding; the heap serves
    // that better than pages mapped from the system.
    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    // Starts reading, with the file opened.
    void Start(std::uint64_t offset, std::uint64_t readTo);
    void MakeRoom(std::size_t size);
    // Once the first two bytes are read: a text in UTF-16 is decoded from
    // then on, those two bytes included.
    void LearnEncoding();
    void ReadDecoded(std::size_t size);

    std::optional<TUnpackedInput> file_;
    std::uint64_t readTo_ = 0;
    std::size_t pieceSize_ = 0;
    std::unique_ptr<char, FreeBytes> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t done_ = 0;
    bool atEnd_ = false;
    bool learnsEncoding_ = false;
    TUtf16Order order_ = TUtf16Order::kNone;
    std::optional<TUtf16Decoder> decoder_;
    std::vector<char> raw_;  // what the decoder reads from
};

}  // namespace quorbel
