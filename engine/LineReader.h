#pragma once

#include "InputFile.h"
#include "ReadAhead.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorbel {

// Reads a file from its start, piece by piece, for a caller that takes whole
// lines from the front of what is unread, one at a time or as many as a
// piece holds. Lines are cut exactly as TTextFile cuts them. The pieces
// start small, so that reading only the first line of a file costs little
// more than that line, and grow to a size that a core's cache keeps; from
// then on a second thread reads ahead (TReadAhead). The unread bytes stand
// in one piece, the unfinished line of the piece before put in front of it;
// a line too long for that goes into a buffer of the reader's own, which
// grows with the line.
class TLineReader {
public:
    explicit TLineReader(const std::string& fileName);

    // The bytes read and not yet taken. Behind them stand kCopyInSlack
    // readable bytes, the first of them 0.
    const char* Begin() const { return bytes_ + begin_; }
    const char* End() const { return bytes_ + end_; }
    void TakeTo(const char* to) { begin_ = static_cast<std::size_t>(to - bytes_); }
    // Reads the next piece behind the unread bytes, or learns that the file
    // ends.
    void ReadMore();
    // Whether the file has ended: the unread bytes are all there is.
    bool AtEnd() const { return atEnd_; }

    // The next line, valid until the next call, followed by at least
    // kReadPadding readable bytes; false at the end of the file.
    bool NextLine(std::string_view& line);
    // Whether any byte follows the lines taken.
    bool HasMore();

    // How far reading has come, and the file's size when it was opened.
    std::uint64_t Done() const { return done_; }
    std::uint64_t Size() const { return file_.Size(); }
    const TInputFile& File() const { return file_; }

private:
    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    std::size_t ReadInto(char* to, std::size_t size);
    void TakePiece(TReadAhead::TPiece piece);
    void MakeRoom(std::size_t size);
    void EndBytes(std::size_t got);

    TInputFile file_;
    std::size_t pieceSize_;
    std::unique_ptr<char, FreeBytes> buffer_;
    std::size_t capacity_ = 0;
    std::optional<TReadAhead> ahead_;
    char* piece_ = nullptr;  // the piece from ahead_ that bytes_ points into
    char* bytes_ = nullptr;  // buffer_ or piece_
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t done_ = 0;
    bool atEnd_ = false;
};

}  // namespace quorbel
