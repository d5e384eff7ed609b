// The grid and the axes as drawn into a recording canvas.
#include <algorithm>
#include <set>

#include "tests/graph/graph_fixture.h"

namespace nk::ui::graph::test {
namespace {

using C = Control;

struct GridLine {
    char axis;  // 'X' for a vertical line at an x value, 'Y' for a horizontal one
    double at;  // logical position across the area
    int width;
    PenStyle style;
    friend bool operator==(const GridLine&, const GridLine&) = default;
};

std::ostream& operator<<(std::ostream& os, const GridLine& g) {
    return os << g.axis << "@" << g.at << " w" << g.width << " s" << static_cast<int>(g.style);
}

std::vector<GridLine> gridOf(const RecordingCanvas& c) {
    std::vector<GridLine> out;
    for (const auto& l : c.lines) {
        if (l.x1 == l.x2) {
            EXPECT_EQ(l.y1, 0);
            EXPECT_EQ(l.y2, kScale);
            out.push_back({'X', l.x1, l.width, l.style});
        } else {
            EXPECT_EQ(l.y1, l.y2);
            EXPECT_EQ(l.x1, 0);
            EXPECT_EQ(l.x2, kScale);
            out.push_back({'Y', l.y1, l.width, l.style});
        }
    }
    return out;
}

std::vector<GridLine> only(const std::vector<GridLine>& g, char axis) {
    std::vector<GridLine> out;
    std::copy_if(g.begin(), g.end(), std::back_inserter(out),
                 [axis](const GridLine& l) { return l.axis == axis; });
    return out;
}

constexpr auto D = PenStyle::Dot, DD = PenStyle::DashDot, S = PenStyle::Solid;

TEST_F(GraphTest, WidthOneHundredFromZero) {
    loadRanges();  // x 0..100, y 0..200
    view.drowGrafu();
    const auto g = gridOf(canvas);
    std::vector<GridLine> x;
    for (int i = 0; i <= 10; ++i) x.push_back({'X', i * 1000.0, 1, D});
    for (double v : {0.0, 5000.0, 10000.0}) x.push_back({'X', v, 1, DD});
    for (double v : {0.0, 10000.0}) x.push_back({'X', v, 1, S});
    x.push_back({'X', 0, 2, S});  // the y axis, drawn last
    EXPECT_EQ(only(g, 'X'), x);
    const std::vector<GridLine> y = {{'Y', 0, 1, D},  {'Y', 5000, 1, D}, {'Y', 10000, 1, D},
                                     {'Y', 0, 1, DD}, {'Y', 0, 1, S},    {'Y', 0, 2, S}};
    EXPECT_EQ(only(g, 'Y'), y);
    // Axes come after the whole grid, x axis first.
    ASSERT_GE(g.size(), 2u);
    EXPECT_EQ(g[g.size() - 2], (GridLine{'Y', 0, 2, S}));
    EXPECT_EQ(canvas.penWidth(), 2);  // ready for the dots
}

TEST_F(GraphTest, ARangeBesideZeroHasNoAxisAndStartsLayersBelowIt) {
    loadRanges();
    view.setText(C::T_Width, u"50");
    view.setText(C::T_Left, u"10");
    ASSERT_EQ(field(C::T_Right), u" 60");
    view.drowGrafu();
    const auto x = only(gridOf(canvas), 'X');
    std::vector<GridLine> want;
    for (int v = 10; v <= 60; v += 10) want.push_back({'X', 10000.0 * (v - 10) / 50, 1, D});
    // Layer 2 starts at floor(10 / 10 / 5) × 50 = 0, outside the range.
    want.push_back({'X', -2000, 1, DD});
    want.push_back({'X', 8000, 1, DD});
    want.push_back({'X', -2000, 1, S});
    EXPECT_EQ(x, want);
}

TEST_F(GraphTest, ANarrowRangePutsItsGridOnWholeNumbers) {
    loadRanges();
    view.setText(C::T_Width, u"0.5");
    view.setText(C::T_Left, u"-0.25");
    ASSERT_EQ(field(C::T_Right), u" .25");
    view.drowGrafu();
    std::set<double> visible;
    for (const auto& l : only(gridOf(canvas), 'X'))
        if (l.at >= 0 && l.at <= kScale) visible.insert(l.at);
    EXPECT_EQ(visible, (std::set<double>{5000}));  // x = 0, and the y axis there too
    EXPECT_EQ(only(gridOf(canvas), 'X').back(), (GridLine{'X', 5000, 2, S}));
}

TEST_F(GraphTest, HeightsOfOneAndZero) {
    loadRanges();
    view.setText(C::T_TOP, u"1");
    ASSERT_EQ(field(C::T_height), u" 1");
    view.drowGrafu();
    // No step for heights up to 1: only lines at y = 0, where the axis is too.
    for (const auto& l : only(gridOf(canvas), 'Y')) EXPECT_EQ(l.at, 0);
    EXPECT_FALSE(only(gridOf(canvas), 'Y').empty());

    view.setText(C::T_TOP, u"0");
    ASSERT_EQ(field(C::T_height), u" 0");
    view.drowGrafu();
    EXPECT_TRUE(only(gridOf(canvas), 'Y').empty());  // not even the x axis
    EXPECT_FALSE(only(gridOf(canvas), 'X').empty());
}

TEST_F(GraphTest, AnAxisAcrossTheMiddle) {
    loadRanges();
    view.setText(C::T_SITA, u"-50");
    view.setText(C::T_TOP, u"50");
    view.drowGrafu();
    EXPECT_EQ(only(gridOf(canvas), 'Y').back(), (GridLine{'Y', 5000, 2, S}));
}

TEST_F(GraphTest, EveryLayerStaysShortOverTheWholeRange) {
    loadRanges();
    // The widest and tallest ranges the fields allow, and a few between.
    const std::pair<const char16_t*, const char16_t*> ranges[] = {
        {u"30000", u"-30000"}, {u"0.11", u"0"}, {u"1001", u"-500"}, {u"15", u"29990"}};
    for (const auto& [width, left] : ranges) {
        SCOPED_TRACE(toUtf8(width));
        view.setText(C::T_Width, width);
        view.setText(C::T_Left, left);
        view.setText(C::T_TOP, u"30000");
        view.setText(C::T_SITA, u"-30000");
        view.drowGrafu();
        // Three layers of at most eleven lines a side, plus two axes.
        EXPECT_LE(canvas.lines.size(), 2u * 3u * 11u + 2u);
    }
}

TEST_F(GraphTest, ANarrowWidthBesideAStaleRightEndStaysShort) {
    loadRanges();
    view.setText(C::T_Width, u"30000");
    view.setText(C::T_Left, u"-30000");
    ASSERT_EQ(field(C::T_Right), u" 0");
    // "0.2a" reads 0.2 (a step of 0.1) but is no number as a whole: the right end
    // stays 30000 wide of the left, 300000 steps away.
    view.setText(C::T_Width, u"0.2a");
    ASSERT_EQ(field(C::T_Right), u" 0");
    view.drowGrafu();
    EXPECT_LE(only(gridOf(canvas), 'X').size(), 3u * 11u + 1u);
    std::set<double> visible;
    for (const auto& l : only(gridOf(canvas), 'X'))
        if (l.at >= 0 && l.at <= kScale) visible.insert(l.at);
    EXPECT_EQ(visible, (std::set<double>{0}));  // x = -30000 at the left edge
}

TEST_F(GraphTest, AHugeRightEndStaysAShortLoop) {
    loadRanges();
    // Only code writes the right end; lines past the area end the layer.
    view.setText(C::T_Width, u"30000");
    view.setText(C::T_Right, u"3E+9");
    EXPECT_LE(canvas.lines.size(), 2u * 3u * 11u + 2u);
    view.setText(C::T_Right, u"1E+300");
    EXPECT_LE(canvas.lines.size(), 2u * 3u * 11u + 2u);
}

}  // namespace
}  // namespace nk::ui::graph::test
