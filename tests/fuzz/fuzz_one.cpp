// Arbitrary bytes as one file, loaded into an empty table, written and read
// back.
#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quorbel::TMergedTable table;
    quorbel::TFileBlock block;
    try {
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        quorbel::FillBlock(table, quorbel::TTextFile::FromBytes(bytes), "fuzz", block, 1, 2);
    } catch (const quorbel::EQuorbelError&) {
        return 0;
    }
    table.Append(std::move(block));
    fuzz::CheckReadBack(table);
    return 0;
}
