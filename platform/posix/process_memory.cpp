#include "platform/posix/process_memory.h"

#include <malloc.h>

namespace nk::posix {

void keepLargeBlocksInHeap() {
    // Fixed thresholds also turn off glibc's own adjustment of them, which
    // follows the last freed block, so blocks of one size were mapped and
    // unmapped in turn.
    mallopt(M_MMAP_THRESHOLD, kHeapBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kHeapSlackBytes);
}

}  // namespace nk::posix
