#pragma once
// How the C library's allocator serves the engine's large buffers.

namespace nk::posix {

// The largest block the allocator serves from its heap instead of mapping it
// alone: the tables of an expression of about 1.2 million characters.
inline constexpr int kHeapBlockBytes = 24 << 20;
// The free room it leaves at the heap's top before it gives memory back.
inline constexpr int kHeapSlackBytes = 64 << 20;

// Makes blocks up to kHeapBlockBytes come from the heap and stay there when freed.
// The expression buffers of a long text (20 bytes a character) are made and
// dropped several times per evaluation; mapped afresh each time, the kernel
// cleared their pages again and again, and the graph plotting a formula of a
// million characters spent more time in that than in evaluating it. Larger
// bounds held more memory at the deepest nesting. The programs call it once at
// their start.
void keepLargeBlocksInHeap();

}  // namespace nk::posix
