// The programs' allocator settings: a large block freed and taken again must
// come back from the heap, not as new pages the kernel clears again.
#include "platform/posix/process_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <memory>

namespace {

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Allocates bytes, writes one byte in each page and frees them again.
void useBlock(std::size_t bytes) {
    const std::unique_ptr<char[]> block(new char[bytes]);
    volatile char* const p = block.get();
    for (std::size_t i = 0; i < bytes; i += 4096) p[i] = 1;
}

TEST(ProcessMemory, ABlockOfAnExpressionBufferIsReusedWithoutNewPages) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer brings its own allocator";
#endif
    nk::posix::keepLargeBlocksInHeap();
    // The tables of a text of a million characters.
    constexpr std::size_t kBytes = std::size_t{20} << 20;
    constexpr long kPages = static_cast<long>(kBytes / 4096);
    useBlock(kBytes);
    const long before = minorFaults();
    for (int i = 0; i < 5; ++i) useBlock(kBytes);
    // Mapped afresh, each use would fault in every page again: 5 * kPages.
    EXPECT_LT(minorFaults() - before, kPages / 10);
}

}  // namespace
