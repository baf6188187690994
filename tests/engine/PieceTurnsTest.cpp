#include "stream/PieceTurns.h"
#include "files/Errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using quorbel::EPieceStopped;
using quorbel::TOutputBuffer;
using quorbel::TPieceBuffer;
using quorbel::TPieceTurns;

// Buffers for the pieces of a test, each holding its piece's number as a
// letter, so that the order of the output shows.
class PieceTurns : public testing::Test {
protected:
    PieceTurns() { buffers.reserve(16); }

    TPieceBuffer& Cut(std::size_t piece)
    {
        TPieceBuffer& buffer = buffers.emplace_back([](std::string_view) { FAIL() << "written past its turn"; });
        buffer.bytes.Append(Letter(piece));
        return buffer;
    }

    static std::string Letter(std::size_t piece) { return std::string(1, static_cast<char>('a' + piece)); }

    std::string written;
    TOutputBuffer output{[this](std::string_view bytes) { written += bytes; }};
    std::vector<TPieceBuffer> buffers;
};

// Each piece is finished in the order given, but the one named by
// `writesAsItGoes`, which takes its turn and writes as a piece does whose
// output outgrows its buffer.
TEST_F(PieceTurns, WriteThePiecesInTheirOrderWhateverOrderTheyFinishIn)
{
    struct TCase {
        std::vector<std::size_t> finishOrder;
        std::size_t writesAsItGoes;
    };
    const TCase cases[] = {
        {{0, 1, 2, 3}, SIZE_MAX}, {{3, 2, 1, 0}, SIZE_MAX}, {{1, 3, 0, 2}, SIZE_MAX},
        {{2, 3, 0, 1}, 1},        {{3, 1, 2, 0}, 0},        {{0, 2, 1, 3}, 3},
    };
    for (const TCase& test : cases) {
        written.clear();
        buffers.clear();
        TPieceTurns turns(output);
        for (const std::size_t piece : test.finishOrder) {
            if (piece == test.writesAsItGoes) {
                turns.Take(piece);
                turns.Write(Letter(piece));
                turns.End(piece);
            } else {
                turns.Finish(piece, Cut(piece));
            }
        }
        EXPECT_EQ(written, "abcd") << testing::PrintToString(test.finishOrder);
    }
}

TEST_F(PieceTurns, HandBackABufferOnceItsOutputIsWritten)
{
    TPieceTurns turns(output);
    TPieceBuffer& second = Cut(1);
    TPieceBuffer& third = Cut(2);
    turns.Finish(1, second);
    turns.Finish(2, third);
    EXPECT_TRUE(second.waiting && third.waiting);
    turns.Finish(0, Cut(0));
    EXPECT_EQ(written, "abc");
    EXPECT_FALSE(second.waiting || third.waiting);
    EXPECT_EQ(&turns.FreeBuffer(std::span(buffers).first(2), 3), &second);
    EXPECT_TRUE(second.bytes.Empty());
}

// Pieces before the failed one are written, also those finished after the
// failure, and none behind it; a core that comes to a later piece stops.
TEST_F(PieceTurns, StopAtTheFirstFailedPiece)
{
    TPieceTurns turns(output);
    turns.Finish(1, Cut(1));
    turns.Finish(4, Cut(4));
    turns.Fail(3, std::make_exception_ptr(quorbel::EInOutError::FromErrno(EIO)));
    turns.Fail(5, std::make_exception_ptr(quorbel::EInOutError::FromErrno(ENOSPC)));
    turns.Finish(2, Cut(2));
    turns.Finish(0, Cut(0));
    EXPECT_EQ(written, "abc");
    EXPECT_THROW(turns.Take(4), EPieceStopped);
    EXPECT_THROW(turns.FreeBuffer(buffers, 6), EPieceStopped);
    EXPECT_TRUE(turns.FailedBefore(4));
    EXPECT_FALSE(turns.FailedBefore(3));
    try {
        turns.RethrowFailure();
        ADD_FAILURE() << "no failure raised";
    } catch (const quorbel::EInOutError& error) {
        EXPECT_EQ(error.Code(), EIO);
    }
}

// A write that fails is the failure of the piece it writes, whichever core
// finished that piece; the output behind it stays unwritten.
TEST_F(PieceTurns, AFailedWriteFailsThePieceItWrites)
{
    int writes = 0;
    TOutputBuffer failing([&](std::string_view bytes) {
        if (!bytes.empty() && ++writes == 2)
            throw quorbel::EInOutError::FromErrno(ENOSPC);
        written += bytes;
    });
    TPieceTurns turns(failing);
    turns.Finish(2, Cut(2));
    turns.Finish(1, Cut(1));
    turns.Finish(0, Cut(0));
    EXPECT_EQ(written, "a");
    EXPECT_TRUE(turns.FailedBefore(2));
    EXPECT_FALSE(turns.FailedBefore(1));
    EXPECT_THROW(turns.RethrowFailure(), quorbel::EInOutError);
}

// Two cores that each take every other piece, finish them at random moments
// into two buffers each, and now and then write one as they go.
TEST_F(PieceTurns, KeepTheOrderBetweenCores)
{
    const std::size_t pieces = 2000;
    TPieceTurns turns(output);
    // Kept until both cores have stopped, as the output of one may wait for the other.
    std::vector<std::vector<TPieceBuffer>> coreBuffers(2);
    for (std::vector<TPieceBuffer>& own : coreBuffers) {
        for (int i = 0; i < 2; ++i)
            own.emplace_back([](std::string_view) { FAIL() << "written past its turn"; });
    }
    std::vector<std::thread> cores;
    for (std::size_t core = 0; core < 2; ++core) {
        cores.emplace_back([&turns, &own = coreBuffers[core], core] {
            std::mt19937 random(static_cast<unsigned>(core));
            for (std::size_t piece = core; piece < pieces; piece += 2) {
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 50));
                const std::string bytes = std::to_string(piece) + ",";
                if (random() % 10 == 0) {
                    turns.Take(piece);
                    turns.Write(bytes);
                    turns.End(piece);
                    continue;
                }
                TPieceBuffer& buffer = turns.FreeBuffer(own, piece);
                buffer.bytes.Append(bytes);
                turns.Finish(piece, buffer);
            }
        });
    }
    for (std::thread& core : cores)
        core.join();
    std::string expected;
    for (std::size_t piece = 0; piece < pieces; ++piece)
        expected += std::to_string(piece) + ",";
    EXPECT_EQ(written, expected);
}

}  // namespace
