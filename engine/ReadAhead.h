#pragma once

#include "InputFile.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quorbel {

// Reads a file ahead of its reader on a thread of its own, so that reading
// and cutting the lines take two cores. Each piece has room in front of its
// bytes, where the reader puts the unfinished line of the piece before and
// goes on without copying the piece itself. A failed read stops the
// thread; the reader meets the error when it asks for the piece.
class TReadAhead {
public:
    // Room in front of each piece, and behind it (kCopyInSlack, which the
    // reader fills).
    static constexpr std::size_t kFront = std::size_t{64} << 10;

    // Starts reading `file` from where it stands.
    TReadAhead(TInputFile& file, std::size_t pieceSize);
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    struct TPiece {
        char* bytes;       // the piece's bytes start at bytes + kFront
        std::size_t size;  // 0 at the end of the file
    };
    // The next piece in file order, waiting for it if need be.
    TPiece Next();
    // Takes back a piece from Next once nothing in it is needed.
    void GiveBack(char* bytes);

private:
    void Run();

    TInputFile& file_;
    const std::size_t pieceSize_;
    std::vector<std::unique_ptr<char[]>> pieces_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TPiece> full_;
    std::vector<char*> empty_;
    bool ended_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace quorbel
