/*
 * Chooses which build of the line copy CopyLines runs. CopyBuilds asks the processor which
 * instruction sets it has and lists the builds it can run, widest first, with the portable build
 * always last. CopyInUse holds the chosen build as an atomic function pointer, set on first use to
 * the front of that list. UseCopyBuild can replace it, and CopyLines calls through it.
 */
#include "stream/RowCopy.h"

#include <atomic>

namespace quorbel {

// The builds, each in a file of its own.
TCopied CopyLinesPortable(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                          char* outEnd, std::uint32_t* separatorList);
#ifdef QUORBEL_X86_COPIES
TCopied CopyLinesAvx2(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                      char* outEnd, std::uint32_t* separatorList);
TCopied CopyLinesAvx512(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                        char* outEnd, std::uint32_t* separatorList);
#endif

namespace {

std::atomic<TCopyLines>& CopyInUse()
{
    // The static is set only on the first call, so the processor is asked once; front() has an
    // entry because the portable build is always pushed.
    static std::atomic<TCopyLines> copy = CopyBuilds().front().copy;
    return copy;
}

}  // namespace

std::vector<TCopyBuild> CopyBuilds()
{
    std::vector<TCopyBuild> builds;
#ifdef QUORBEL_X86_COPIES
    __builtin_cpu_init();
    // Both wide builds need BMI and POPCNT for their Ctz and Popcount, which use tzcnt and popcnt.
    const bool bitInstructions = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
    if (bitInstructions && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx512f")
        && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2"))
        builds.push_back({"AVX-512", &CopyLinesAvx512});
    if (bitInstructions && __builtin_cpu_supports("avx2"))
        builds.push_back({"AVX2", &CopyLinesAvx2});
#endif
    builds.push_back({"portable", &CopyLinesPortable});
    return builds;
}

void UseCopyBuild(TCopyLines copy) { CopyInUse() = copy; }

TCopied CopyLines(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                  char* outEnd, std::uint32_t* separatorList)
{
    // The pointer is read on every call, so a UseCopyBuild takes effect from the next copy on.
    return CopyInUse().load(std::memory_order_relaxed)(layout, in, inEnd, stop, out, outEnd, separatorList);
}

}  // namespace quorbel
