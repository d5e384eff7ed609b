#pragma once
// A row of controls in a window narrower than its design: the controls keep
// their order and what their contents need, and the room to spare (gaps, and
// whatever a control has beyond its needs) gives way in proportion, so that the
// row ends inside the window with every control whole. Plain numbers (pixels),
// so every home can lay its rows out by it.
#include <span>
#include <vector>

namespace nk::ui {

// A control as designed: its left edge and width, and the least width its
// contents need. A control that runs under the next one (a label reaching
// under its field) counts only up to where the next one starts.
struct RowControl {
    int left = 0, width = 0, least = 0;
};

struct Span {
    int left = 0, width = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

// The controls' places across `room` for a row designed `designed` wide (its
// margins included), in the order given; as designed when the room suffices.
// Gaps shrink no further than `leastGap`; a room smaller than leastRoom() leaves
// every control at its least width, the row running past the room.
std::vector<Span> squeezeRow(std::span<const RowControl> row, int designed, int room, int leastGap);

// The room in which the row still shows every control whole.
int leastRoom(std::span<const RowControl> row, int designed, int leastGap);

}  // namespace nk::ui
