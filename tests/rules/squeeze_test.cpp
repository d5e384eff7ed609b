// A row of controls in a window narrower than designed: what each control keeps,
// and where the room to spare goes.
#include "rules/squeeze.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/row.h"

namespace nk::ui {
namespace {

TEST(SqueezeRow, WhatGivesWayAndWhatStays) {
    struct Row {
        std::vector<RowControl> row;
        int designed, room;
        std::vector<Span> placed;
        nk::test::RowAt at{};
    };
    // A label (70 wide, running 10 under its field), a field, a button.
    const std::vector<RowControl> strip = {{10, 70, 40}, {70, 100, 30}, {180, 60, 60}};
    const Row rows[] = {
        // Room enough: as designed, the overhang included.
        Row{strip, 250, 250, {{10, 70}, {70, 100}, {180, 60}}},
        Row{strip, 250, 400, {{10, 70}, {70, 100}, {180, 60}}},
        // 50 less: of the 114 to spare (8 of each gap of 10, the label's 20 beyond
        // its least, the field's 70; the button has none) each gives 50/114 of
        // its own; the button keeps its width, the label its overhang.
        Row{strip, 250, 200, {{6, 62}, {58, 69}, {134, 60}}},
        // Just the least: every part at its least (gaps of 2).
        Row{strip, 250, 136, {{2, 50}, {42, 30}, {74, 60}}},
        // Less than that: the least still, past the room.
        Row{strip, 250, 100, {{2, 50}, {42, 30}, {74, 60}}},
        // Given out of order, answered in the order given.
        Row{{{180, 60, 60}, {10, 70, 40}, {70, 100, 30}}, 250, 200, {{134, 60}, {6, 62}, {58, 69}}},
        // A control that needs more than its designed room keeps the room it has.
        Row{{{0, 50, 80}, {50, 50, 10}}, 100, 60, {{0, 50}, {50, 10}}},
        // A label under the whole row (a caption behind its field) ends with the row.
        Row{{{10, 230, 20}, {40, 100, 30}, {180, 60, 60}},
            250,
            200,
            {{7, 193}, {33, 74}, {133, 60}}},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        EXPECT_EQ(squeezeRow(row.row, row.designed, row.room, 2), row.placed);
    }
}

TEST(SqueezeRow, TheLeastRoomShowsEveryControlWhole) {
    const std::vector<RowControl> strip = {{10, 70, 40}, {70, 100, 30}, {180, 60, 60}};
    // Gaps of 2 where the design has gaps (none between the label and its
    // field), every control at its least.
    EXPECT_EQ(leastRoom(strip, 250, 2), 2 + 40 + 0 + 30 + 2 + 60 + 2);
    for (int room = leastRoom(strip, 250, 2); room <= 250; room += 7) {
        SCOPED_TRACE(room);
        const std::vector<Span> placed = squeezeRow(strip, 250, room, 2);
        int end = 0;
        for (std::size_t i = 0; i < strip.size(); ++i) {
            const int shown =
                i + 1 < strip.size() ? placed[i + 1].left - placed[i].left : placed[i].width;
            EXPECT_GE(shown, strip[i].least);
            EXPECT_GE(placed[i].left, end);  // in order, none under the one before
            end = placed[i].left + std::min(shown, placed[i].width);
        }
        EXPECT_LE(end, room);
    }
}

}  // namespace
}  // namespace nk::ui
