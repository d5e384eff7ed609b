// What the pictures of nkalo --plot look like once drawn: the SVG in the common
// renderers (ImageMagick's own, which follows no clip path, and librsvg), and the
// PNG of -o FILE.png, which is the same picture.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/nkalo_process.h"
#include "tests/support/row.h"
#include "tests/support/temp_folder.h"

namespace nk::test {
namespace {

namespace fs = std::filesystem;

// A picture's pixels, decoded with libpng.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // How dark a pixel is: 0 white to 255 black.
    int darkness(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return 255 - (p[0] + p[1] + p[2]) / 3;
    }
    std::array<int, 3> at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

std::optional<Image> readPng(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // Transparent parts (a renderer's) on white, as the picture's area is.
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, out.rgb.data(), 0, nullptr)) return std::nullopt;
    return out;
}

// The dots of an SVG picture, in its own pixels: their centres, those wholly in
// the area (cut ones are narrower than the pen).
std::vector<std::pair<double, double>> dotCentres(const std::string& svg) {
    static const std::regex area(R"re(translate\(([0-9]+),([0-9]+)\))re");
    std::smatch m;
    std::regex_search(svg, m, area);
    const double ax = std::stod(m[1]), ay = std::stod(m[2]);
    const auto from = svg.find("<g id=\"dots\">");
    const std::string group = svg.substr(from, svg.find("</g>", from) - from);
    static const std::regex dot(
        R"re(<rect x="([-0-9.]+)" y="([-0-9.]+)" width="([0-9.]+)" height="([0-9.]+)")re");
    std::vector<std::pair<double, double>> out;
    for (std::sregex_iterator it(group.begin(), group.end(), dot), end; it != end; ++it) {
        const double w = std::stod((*it)[3]), h = std::stod((*it)[4]);
        if (w < 2 || h < 2) continue;
        out.emplace_back(ax + std::stod((*it)[1]) + w / 2, ay + std::stod((*it)[2]) + h / 2);
    }
    return out;
}

// The share of the dots a drawing shows dark at their places (a pixel of slack).
double dotsShown(const Image& im, const std::vector<std::pair<double, double>>& dots) {
    int shown = 0;
    for (const auto& [x, y] : dots) {
        int darkest = 0;
        for (int dy = -1; dy <= 0; ++dy)
            for (int dx = -1; dx <= 0; ++dx) {
                const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
                if (px >= 0 && py >= 0 && px < im.width && py < im.height)
                    darkest = std::max(darkest, im.darkness(px, py));
            }
        shown += darkest > 128;
    }
    return dots.empty() ? 0 : static_cast<double>(shown) / static_cast<double>(dots.size());
}

class PlotPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto r = nkalo({"--plot", "X^2", "-o", svgFile.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        svg = nk::test::fileBytes(svgFile);
        dots = dotCentres(svg);
        ASSERT_GT(dots.size(), 400u);
    }
    TempFolder folder{"nkalo-picture"};
    const fs::path svgFile = folder.path() / "x2.svg";
    std::string svg;
    std::vector<std::pair<double, double>> dots;
};

TEST_F(PlotPicture, TheSvgDrawsInEveryCommonRenderer) {
    struct Row {
        const char* renderer;
        std::vector<std::string> command;  // the picture's path is added, then the output's
        nk::test::RowAt at{};
    };
    const fs::path out = folder.path() / "drawn.png";
    const Row rows[] = {
        Row{"ImageMagick's own renderer", {"/usr/bin/convert-im6.q16", "MSVG:"}},
        Row{"librsvg", {"/usr/bin/rsvg-convert", "-o", out.string()}},
    };
    int tried = 0;
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.renderer);
        if (!fs::exists(row.command[0])) continue;
        std::vector<std::string> argv = row.command;
        if (argv[1] == "MSVG:") {
            argv[1] += svgFile.string();
            argv.push_back(out.string());
        } else {
            argv.push_back(svgFile.string());
        }
        fs::remove(out);
        const ProcessResult r = runProcess(argv);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");  // no element it cannot read
        const std::optional<Image> im = readPng(out);
        ASSERT_TRUE(im);
        EXPECT_GT(dotsShown(*im, dots), 0.95);
        ++tried;
    }
    if (tried == 0) GTEST_SKIP() << "neither ImageMagick nor librsvg is installed";
}

TEST_F(PlotPicture, APngFileHoldsTheSamePicture) {
    const fs::path png = folder.path() / "x2.PNG";  // the ending in any case
    const auto r = nkalo({"--plot", "X^2", "-o", png.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(nk::test::fileBytes(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
    const std::optional<Image> im = readPng(png);
    ASSERT_TRUE(im);
    std::smatch size;
    ASSERT_TRUE(
        std::regex_search(svg, size, std::regex(R"re(width="([0-9]+)" height="([0-9]+)")re")));
    EXPECT_EQ(im->width, std::stoi(size[1]));
    EXPECT_EQ(im->height, std::stoi(size[2]));
    // The frame's grey, the area's white, every dot where the SVG has it.
    EXPECT_EQ(im->at(0, 0), (std::array<int, 3>{0xf0, 0xf0, 0xf0}));
    EXPECT_EQ(im->at(im->width / 4, 40), (std::array<int, 3>{0xff, 0xff, 0xff}));
    EXPECT_EQ(dotsShown(*im, dots), 1.0);
    // The labels are drawn: " 100" below the area's right end.
    std::smatch label;
    ASSERT_TRUE(std::regex_search(svg, label,
                                  std::regex(R"re(id="L_X_MAX" x="([0-9.]+)" y="([0-9.]+)")re")));
    const int lx = static_cast<int>(std::stod(label[1])),
              ly = static_cast<int>(std::stod(label[2]));
    int ink = 0;
    for (int y = ly - 10; y <= ly; ++y)
        for (int x = lx; x < lx + 30 && x < im->width; ++x) ink += im->darkness(x, y) > 128;
    EXPECT_GT(ink, 10);
    // Drawn by librsvg, the SVG differs from it in few pixels (the labels' edges).
    const fs::path drawn = folder.path() / "rsvg.png";
    if (runProcess({"/usr/bin/rsvg-convert", "-o", drawn.string(), svgFile.string()}).status == 0) {
        const std::optional<Image> ref = readPng(drawn);
        ASSERT_TRUE(ref);
        ASSERT_EQ(ref->width, im->width);
        ASSERT_EQ(ref->height, im->height);
        int differ = 0;
        for (int y = 0; y < im->height; ++y)
            for (int x = 0; x < im->width; ++x)
                differ += std::abs(im->darkness(x, y) - ref->darkness(x, y)) > 64;
        EXPECT_LT(differ, im->width * im->height / 100) << differ;
    }
}

TEST_F(PlotPicture, AnyOtherNameIsSvg) {
    const fs::path other = folder.path() / "x2.png.svg";
    ASSERT_EQ(nkalo({"--plot", "X^2", "-o", other.string()}).status, 0);
    EXPECT_EQ(nk::test::fileBytes(other).rfind("<?xml", 0), 0u);
}

}  // namespace
}  // namespace nk::test
