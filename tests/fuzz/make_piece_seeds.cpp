// Writes seeds for fuzz_files of one to four megabytes into the folder
// given: files whose line ends, CR LF, lone CRs and lines longer than a
// piece, fall across the streaming merge's pieces of 512 KiB (and across the
// reads of 256 KiB within them), where the merge hands a line from one core
// to the next. Small seeds cannot reach there, and libFuzzer grows its
// inputs only slowly; with these and -len_control=0 its mutations start
// from inputs that do. Files are separated as fuzz_files cuts them, by two
// record separators (0x1E 0x1E). The same seeds every time.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kPiece = std::size_t{512} << 10;
const std::string kNextFile = "\x1E\x1E";

// Rows of x, each ended by `lineEnd`, whose line end starts `shift` bytes
// from every piece's end up to `size`, with a short row after each.
std::string RowsAcrossPieces(std::string text, std::size_t size, long shift, const std::string& lineEnd)
{
    for (std::size_t edge = kPiece; edge < size; edge += kPiece) {
        text += std::string(edge + static_cast<std::size_t>(shift) - text.size(), 'x') + lineEnd;
        text += "1\t2" + lineEnd;
    }
    return text;
}

// The same text in UTF-16, little-endian, with its byte-order mark: its
// UTF-8 copy, which the merge cuts into pieces, begins with the 3 bytes of
// the mark, where the file has 2.
std::string Utf16(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

// Random rows with every kind of line end, some long, some with NUL bytes
// and empty fields, from a fixed start.
std::string RandomRows(std::uint64_t seed, std::size_t size)
{
    std::string text = "A\tB\tc\r\n";
    const auto next = [&seed](std::uint64_t below) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return (seed >> 33) % below;
    };
    static const char* const kLineEnds[] = {"\r\n", "\n", "\r"};
    while (text.size() < size) {
        const std::uint64_t fields = 1 + next(5);
        for (std::uint64_t f = 0; f < fields; ++f) {
            const std::uint64_t length = next(20) == 0 ? next(300'000) : next(12);
            text += std::string(length, static_cast<char>('a' + next(26)));
            if (next(50) == 0)
                text += '\0';
            if (f + 1 < fields)
                text += '\t';
        }
        text += kLineEnds[next(3)];
    }
    return text;
}

void Write(const std::filesystem::path& folder, const std::string& name, const std::string& bytes)
{
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_piece_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::string second = kNextFile + "b\tC\r\n3\t4\r\n";
    // A CR at the end of a piece and its LF at the start of the next, and
    // the line end one byte either side.
    Write(folder, "pieces-crlf",
          RowsAcrossPieces("A\tB\r\n", 4 * kPiece, -1, "\r\n") + kNextFile
              + RowsAcrossPieces("B\tA\r\n", 2 * kPiece, 0, "\r\n") + second);
    // Lone CRs at a piece's last byte and at its first, and CR CR LF.
    Write(folder, "pieces-cr",
          RowsAcrossPieces("A\tB\r", 3 * kPiece, -1, "\r") + kNextFile + RowsAcrossPieces("A\r", 2 * kPiece, 0, "\r")
              + kNextFile + RowsAcrossPieces("B\n", 2 * kPiece, -2, "\r\r\n"));
    // Lines longer than a piece, in the titles and the rows, one ending
    // exactly where a piece does.
    Write(folder, "pieces-long-lines",
          "A\t" + std::string(kPiece + 100, 'T') + "\n" + std::string(kPiece * 5 / 2, 'x') + "\t1\n"
              + std::string(kPiece - 1, 'y') + "\n1\t2\n" + kNextFile + "B\tA\r\n" + std::string(kPiece + 3, 'z')
              + "\r\n" + second);
    // UTF-16, whose copy puts its CR LF across the pieces.
    Write(folder, "pieces-utf16",
          Utf16(RowsAcrossPieces("A\tB\r\n", 2 * kPiece, -4, "\r\n")) + kNextFile
              + Utf16(RowsAcrossPieces("B\r\n", 2 * kPiece, -3, "\r\n")) + second);
    // Four files of a megabyte, whatever falls where.
    Write(folder, "pieces-random",
          RandomRows(1, 2 * kPiece) + kNextFile + RandomRows(2, 2 * kPiece) + kNextFile + RandomRows(3, kPiece)
              + kNextFile + RandomRows(4, 2 * kPiece));
    return 0;
}
