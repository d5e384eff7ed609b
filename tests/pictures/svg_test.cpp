// The console's picture of the graph window.
#include "pictures/svg.h"

#include <algorithm>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "pictures/graph_driver.h"
#include "pictures/raster.h"
#include "tests/graph/graph_fixture.h"

namespace nk::ui::graph::test {
namespace {

using nkalo::Plot;
using nkalo::PlotAction;
using nkalo::plotFormula;

// A dot's square, as far as it lies in the drawing area.
struct Square {
    double left, top, right, bottom;
};

// A number of the picture, read as it is written whatever the locale (with the
// engine's reading, which every build has).
double numberOf(const std::ssub_match& m) { return leadingValue(fromUtf8(m.str())); }

// The dot squares of a picture: the rectangles of its group of dots.
std::vector<Square> dotsOf(const std::string& svg) {
    const auto from = svg.find("<g id=\"dots\">");
    const std::string group = svg.substr(from, svg.find("</g>", from) - from);
    static const std::regex dot(
        R"re(<rect x="([-0-9.]+)" y="([-0-9.]+)" width="([0-9.]+)" height="([0-9.]+)")re");
    std::vector<Square> out;
    for (std::sregex_iterator it(group.begin(), group.end(), dot), end; it != end; ++it) {
        const double x = numberOf((*it)[1]), y = numberOf((*it)[2]);
        out.push_back({x, y, x + numberOf((*it)[3]), y + numberOf((*it)[4])});
    }
    return out;
}

std::string labelText(const std::string& svg, const std::string& id) {
    const std::regex label("<text id=\"" + id + "\"[^>]*>([^<]*)</text>");
    std::smatch m;
    return std::regex_search(svg, m, label) ? m[1].str() : "(none)";
}

TEST(GraphSvg, DotsAreTheWindowsDots) {
    nk::test::FakePlatform platform;
    const Plot plot = plotFormula(platform, u"X+1", {});
    EXPECT_EQ(plot.errorText, u"");

    // The same window on a recording canvas: load, first show, one cycle.
    FreshView fresh(false);
    fresh.platform.answers.push_back(u"X+1");
    fresh.view.Form_Load();
    fresh.view.Form_Resize();
    for (int i = 0; i < kTicksPerCycle; ++i) fresh.view.TimDrow_Timer();
    const RecordingCanvas& canvas = fresh.canvas;

    // Each dot a square of the pen's width around its place, cut to the area (the
    // picture clips its dots itself), gone when nothing of it is inside.
    const SvgCanvas area(635, 331);  // 9520 × 4960 twips at 96 dpi
    const auto dots = dotsOf(plot.svg);
    std::vector<Square> want;
    int cut = 0;
    for (const auto& d : canvas.dots) {
        const double x = area.px(static_cast<double>(d.x)), y = area.py(static_cast<double>(d.y)),
                     half = d.width / 2.0;
        const Square q{std::max(0.0, x - half), std::max(0.0, y - half), std::min(635.0, x + half),
                       std::min(331.0, y + half)};
        if (q.left >= q.right || q.top >= q.bottom) continue;
        cut += q.right - q.left < d.width || q.bottom - q.top < d.width;
        want.push_back(q);
    }
    ASSERT_EQ(dots.size(), want.size());
    ASSERT_GT(dots.size(), 400u);
    EXPECT_GT(cut, 0);  // the first and the last dots of a sweep reach over the edges
    for (std::size_t i = 0; i < dots.size(); ++i) {
        EXPECT_NEAR(dots[i].left, want[i].left, 0.002) << i;
        EXPECT_NEAR(dots[i].top, want[i].top, 0.002) << i;
        EXPECT_NEAR(dots[i].right, want[i].right, 0.002) << i;
        EXPECT_NEAR(dots[i].bottom, want[i].bottom, 0.002) << i;
    }
    // The y range was fitted: 1..101 fills the height, first dot at the bottom left.
    EXPECT_NEAR(dots.front().left, 0, 0.01);
    EXPECT_NEAR(dots.front().bottom, 331, 0.01);
    // Nothing is left for a renderer to clip.
    EXPECT_EQ(plot.svg.find("clip"), std::string::npos);
}

// The window's picture keeps one cycle's dots however long it plots, in the
// cycle's order however far into the cycle it was wiped; a painted dot comes
// after the plot's dot drawn before it. The lines come first, as drawn.
TEST(GraphSvg, AWindowsPictureKeepsOneCycleInItsOrder) {
    SvgCanvas picture(100, 100, SvgCanvas::Repeats::Dropped);
    picture.line(0, 5000, 10000, 5000);
    const Rgb painted{0, 0, 128};
    // Wiped at step 3 of 5: steps 3 and 4, a painted dot, then the cycle again.
    for (const int step : {3, 4}) picture.plotDot(step, float(step * 1000), 1000, kForeground);
    picture.dot(9000, 9000, painted);
    for (const int step : {0, 1, 2, 3, 4, 0, 1})
        picture.plotDot(step, float(step * 1000), 1000, kForeground);
    std::vector<std::pair<int, double>> kept;  // order, left
    for (const Mark& m : picture.marks()) kept.emplace_back(m.order, m.x1);
    ASSERT_EQ(kept.size(), 7u);
    EXPECT_EQ(picture.marks()[0].kind, Mark::Line);
    std::vector<int> orders;
    for (std::size_t i = 1; i < kept.size(); ++i) orders.push_back(kept[i].first);
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 2, 3, 4, 4}));
    EXPECT_EQ(picture.marks().back().colour, painted);
    // nkalo's canvas keeps every dot, in the order drawn.
    SvgCanvas plot(100, 100);
    for (const int step : {0, 1, 0}) plot.plotDot(step, float(step * 1000), 1000, kForeground);
    EXPECT_EQ(plot.marks().size(), 3u);
}

// A formula whose points never repeat (RND) keeps adding dots: past a few
// cycles' worth, the picture keeps only dots that set pixels not yet set in
// their colour, so it stays within the area's pixels however long it plots.
TEST(GraphSvg, AWindowsPictureOfPointsThatNeverRepeatStaysWithinItsPixels) {
    constexpr int side = 20;
    SvgCanvas picture(side, side, SvgCanvas::Repeats::Dropped);
    SvgCanvas every(side, side);  // every dot, as drawn
    std::uint32_t seed = 1;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 10000;
    };
    for (int i = 0; i < 100 * kTicksPerCycle; ++i) {
        const float x = next(), y = next();
        picture.plotDot(i % kTicksPerCycle, x, y, kForeground);
        every.plotDot(i % kTicksPerCycle, x, y, kForeground);
    }
    EXPECT_LE(picture.marks().size(), std::size_t{4 * kTicksPerCycle + side * side});
    // It still sets every pixel the plot set.
    const auto pixelsOf = [](const SvgCanvas& c) {
        std::set<std::pair<int, int>> set;
        for (const Mark& m : c.marks())
            rasterMark(m, 0, 0, [&set](int x0, int y0, int x1, int y1) {
                for (int x = x0; x < x1; ++x)
                    for (int y = y0; y < y1; ++y) set.emplace(x, y);
            });
        return set;
    };
    EXPECT_EQ(pixelsOf(picture), pixelsOf(every));
}

TEST(GraphSvg, LabelsKeepTheirRawTexts) {
    nk::test::FakePlatform platform;
    const Plot plot = plotFormula(platform, u"X^2", {});
    EXPECT_EQ(labelText(plot.svg, "L_X_MIN"), " 0");
    EXPECT_EQ(labelText(plot.svg, "L_X_MAX"), " 100");
    EXPECT_EQ(labelText(plot.svg, "L_Y_MAX"), " 10000");
    EXPECT_EQ(labelText(plot.svg, "L_Y_MIN"), " 0");
}

TEST(GraphSvg, ActionsRunInOrderThroughTheHandlers) {
    nk::test::FakePlatform platform;
    using A = PlotAction;
    // The width first makes room; the left end is then clamped against it.
    const Plot a = plotFormula(platform, u"X", {{A::Width, u"-20"}, {A::Left, u"29990"}});
    EXPECT_EQ(labelText(a.svg, "L_X_MIN"), " 29980");
    EXPECT_EQ(labelText(a.svg, "L_X_MAX"), " 30000");
    // --auto after the range change fits the new range; without it the load's stays.
    const Plot b = plotFormula(platform, u"X", {{A::Left, u"-50"}, {A::Auto, {}}});
    EXPECT_EQ(labelText(b.svg, "L_Y_MIN"), "-50");
    const Plot c = plotFormula(platform, u"X", {{A::Left, u"-50"}});
    EXPECT_EQ(labelText(c.svg, "L_Y_MIN"), " 0");
    const Plot d = plotFormula(platform, u"X", {{A::Top, u"5"}, {A::Bottom, u"-5"}});
    EXPECT_EQ(labelText(d.svg, "L_Y_MAX"), "5");
    EXPECT_EQ(labelText(d.svg, "L_Y_MIN"), "-5");
}

TEST(GraphSvg, TheLastErrorTextIsReported) {
    nk::test::FakePlatform platform;
    const Plot plot = plotFormula(platform, u"2^X", {{PlotAction::Top, u"30000"}});
    EXPECT_EQ(plot.errorText,
              u"答えが表示範囲外です\r\n表示可能範囲は -30000から30000までの間です");
}

// ctest runs this program under comma-decimal locales too: a coordinate must read
// "5.34" there as well, never "5,34".
TEST(GraphSvg, NumbersAreWrittenWithAPointInEveryLocale) {
    nk::test::FakePlatform platform;
    const Plot plot = plotFormula(platform, u"X/3", {{PlotAction::Width, u"7.5"}});
    static const std::regex attribute(R"re( ([a-z0-9-]+)="([^"]*)")re");
    static const std::regex number(R"re(-?[0-9]+(\.[0-9]{1,3})?)re");
    static const std::regex numbers(R"re(-?[0-9]+(\.[0-9]{1,3})?(,-?[0-9]+(\.[0-9]{1,3})?)*)re");
    const std::string numeric[] = {"x",  "y",     "x1",     "y1",          "x2",
                                   "y2", "width", "height", "stroke-width"};
    int fractions = 0, dashes = 0;
    for (std::sregex_iterator it(plot.svg.begin(), plot.svg.end(), attribute), end; it != end;
         ++it) {
        const std::string name = (*it)[1], value = (*it)[2];
        if (name == "stroke-dasharray") {
            ++dashes;
            EXPECT_TRUE(std::regex_match(value, numbers)) << name << "=" << value;
        } else if (std::find(std::begin(numeric), std::end(numeric), name) != std::end(numeric)) {
            fractions += value.find('.') != std::string::npos;
            EXPECT_TRUE(std::regex_match(value, number)) << name << "=" << value;
        }
    }
    EXPECT_GT(fractions, 100);
    EXPECT_GT(dashes, 0);
}

TEST(GraphSvg, TextsAreEscaped) {
    nk::test::FakePlatform platform;
    const Plot plot = plotFormula(platform, u"X", {{PlotAction::Left, u"<&\">"}});
    EXPECT_EQ(plot.svg.find("<&"), std::string::npos);
    EXPECT_NE(plot.svg.find("&lt;&amp;&quot;&gt;"), std::string::npos);
}

// A formula that opens a document: once, for the load's fit, which leaves the
// plot paused; not again at the first tick, nor 518 times.
TEST(GraphSvg, AProgramIsStartedOnce) {
    nk::test::FakePlatform platform;
    const Text doc = platform.writeFile("DOC.TXT", "x");  // the formula is upper-cased
    plotFormula(platform, u"[HIDE/intFileRun/" + doc + u"]X", {});
    EXPECT_EQ(platform.opened.size(), 1u);
}

}  // namespace
}  // namespace nk::ui::graph::test
