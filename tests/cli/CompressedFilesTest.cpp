#include "CompressedText.h"
#include "QuorbelMergeRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The output's name chooses: .gz and .zst compress, any other is text.
TEST_F(QuorbelMerge, CompressesByTheOutputsName)
{
    const std::string a = Input("a.txt", "A\tB\n1\t2\n");
    const std::string c = Input("c.txt.gz", Compressed("b\tC\n3\t4\n", TFormat::kGzip));
    const std::string merged = "A\tb\tC\r\n1\t2\t\r\n\t3\t4\r\n";
    struct TCase {
        const char* name;
        std::string magic;
    };
    const TCase cases[] = {
        {"out.gz", "\x1f\x8b"}, {"out.txt.zst", "\x28\xb5\x2f\xfd"}, {"out.txt", ""}, {"out.gz.txt", ""}};
    for (const TCase& out : cases) {
        const TRun run = Run("-o '" + folder.Path(out.name) + "' " + a + " " + c);
        EXPECT_EQ(run.exitCode, 0) << out.name;
        EXPECT_EQ(run.err, "") << out.name;
        const std::string written = TTempFolder::Read(folder.Path(out.name));
        if (out.magic.empty()) {
            EXPECT_EQ(written, merged) << out.name;
            continue;
        }
        EXPECT_TRUE(written.starts_with(out.magic)) << out.name;
        EXPECT_EQ(Decompressed(written), merged) << out.name;
    }
    // Standard output is text, whatever it is called.
    ExpectSuccess(Run(a + " " + c), merged, "to standard output");
}

// A damaged file is found while the compressed result is on its way: the
// file it would replace keeps its bytes, and no other file is left.
TEST_F(QuorbelMerge, DamagedInputsLeaveTheCompressedOutputAsItWas)
{
    std::string text = "A\n";
    while (text.size() < 3000000)
        text += std::to_string(text.size() * 7919 % 100003) + "\n";
    const std::string good = Input("good.txt.zst", Compressed(text, TFormat::kZstd));
    std::string cut = Compressed(text, TFormat::kGzip);
    cut.resize(cut.size() / 2);
    const std::string damaged = Input("damaged.gz", cut);
    const std::string existing = folder.Write("existing.gz", "keep me\n");
    const TRun run = Run("-o '" + existing + "' " + good + " " + damaged);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "File " + folder.Path("damaged.gz") + ": the gzip data is damaged (cut short)\n");
    EXPECT_EQ(TTempFolder::Read(existing), "keep me\n");
    EXPECT_EQ(folder.EntryCount(), 4u);
}

// --report names each file's compression beside its name.
TEST_F(QuorbelMerge, ReportNamesTheCompression)
{
    const std::string a = Input("a.txt", "A\n1\n");
    const std::string b = Input("b.txt", Compressed("A\n", TFormat::kXz));
    const TRun run = RunHere("--report a.txt b.txt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("   2  b.txt  (xz) (no rows: fills no column)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("   1  a.txt\n"), std::string::npos) << run.out;
}

}  // namespace
