#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quorbel {

// Writes pieces of output to a file descriptor on a thread of its own, so
// that making the next piece and writing the last one take two cores: a few
// pieces circulate between the two sides, filled ones to be written, written
// ones to be filled again, so the threads meet once a piece, not once a row.
// The thread starts with the first piece handed over, so a small output
// never starts it; a failed write stops it, and the side that fills pieces
// meets the error the next time it asks for one or writes.
class TBackgroundWriter {
public:
    TBackgroundWriter(int fd, std::size_t pieceSize);
    // Pieces not yet written are dropped: what fails before the last write
    // is no result.
    ~TBackgroundWriter();
    TBackgroundWriter(const TBackgroundWriter&) = delete;
    TBackgroundWriter& operator=(const TBackgroundWriter&) = delete;

    // A piece to fill, pieceSize bytes long; waits for a written one when
    // none is free.
    char* Empty();
    // Hands a piece from Empty over to be written, its first `size` bytes.
    void Write(char* piece, std::size_t size);
    // Writes a piece, or any bytes, on the calling thread once every piece
    // handed over is written: the last piece needs no second thread.
    void WriteNow(const char* bytes, std::size_t size);

private:
    struct TPiece {
        char* bytes;
        std::size_t size;
    };

    void Run();
    void Drain();
    void RethrowFailure();

    const int fd_;
    const std::size_t pieceSize_;
    std::vector<std::unique_ptr<char[]>> pieces_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TPiece> full_;
    std::vector<char*> empty_;
    bool writing_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace quorbel
