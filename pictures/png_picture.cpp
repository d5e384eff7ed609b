#include "pictures/png_picture.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace nkalo {

using nk::ui::graph::Mark;
using nk::ui::graph::PictureLayout;
using nk::ui::graph::Rgb;

namespace {

// RGB pixels, row by row.
class Pixels {
  public:
    Pixels(int width, int height)
        : width_(std::max(1, width)),
          height_(std::max(1, height)),
          rgb_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3) {}
    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* data() const { return rgb_.data(); }

    // `coverage` of 255 paints `c` whole; less blends it with what is there.
    void put(int x, int y, Rgb c, int coverage = 255) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
        std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                 static_cast<std::size_t>(x)) *
                                3];
        const int k = std::min(coverage, 255);
        for (const std::uint8_t part : {c.r, c.g, c.b}) {
            *p = static_cast<std::uint8_t>((part * k + *p * (255 - k) + 127) / 255);
            ++p;
        }
    }
    // The pixels whose middles lie in [left, right) × [top, bottom).
    void fill(double left, double top, double right, double bottom, Rgb c) {
        const int x0 = static_cast<int>(std::ceil(left - 0.5)),
                  x1 = static_cast<int>(std::ceil(right - 0.5));
        const int y0 = static_cast<int>(std::ceil(top - 0.5)),
                  y1 = static_cast<int>(std::ceil(bottom - 0.5));
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) put(x, y, c);
    }

  private:
    int width_, height_;
    std::vector<std::uint8_t> rgb_;
};

constexpr Rgb kBlack{0, 0, 0};

// Whether the dash pattern is on at `along` pixels from the line's start.
bool dashOn(const std::vector<double>& runs, double along) {
    if (runs.empty()) return true;
    double period = 0;
    for (const double r : runs) period += r;
    double at = std::fmod(along, period);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (at < runs[i]) return i % 2 == 0;
        at -= runs[i];
    }
    return false;
}

// A line as the SVG's renderers draw it crisp: its stroke is the band of its
// width about it, dashed along from its start.
void drawLine(Pixels& px, const Mark& m, int dx, int dy) {
    const std::vector<double> runs = nk::ui::graph::dashRuns(m.style, m.width);
    const double x1 = m.x1 + dx, y1 = m.y1 + dy, x2 = m.x2 + dx, y2 = m.y2 + dy;
    const double half = m.width / 2;
    if (x1 == x2 || y1 == y2) {
        const bool upright = x1 == x2;
        const double across = upright ? x1 : y1;
        const double from = upright ? y1 : x1, to = upright ? y2 : x2;
        const double lo = std::min(from, to), hi = std::max(from, to);
        const int i0 = static_cast<int>(std::ceil(lo - 0.5)),
                  i1 = static_cast<int>(std::ceil(hi - 0.5));
        for (int i = i0; i < i1; ++i) {
            if (!dashOn(runs, std::abs(i + 0.5 - from) + m.dashOffset)) continue;
            if (upright)
                px.fill(across - half, i, across + half, i + 1, kBlack);
            else
                px.fill(i, across - half, i + 1, across + half, kBlack);
        }
        return;
    }
    // Any other line, a step at a time along it.
    const double length = std::hypot(x2 - x1, y2 - y1);
    for (double s = 0; s <= length; s += 0.25) {
        if (!dashOn(runs, s + m.dashOffset)) continue;
        const double x = x1 + (x2 - x1) * s / length, y = y1 + (y2 - y1) * s / length;
        px.fill(x - half, y - half, x + half, y + half, kBlack);
    }
}

// The labels' face: the system's monospace one at the SVG's size, and for a
// character it lacks (kana, say), the first face fontconfig finds that has it.
class LabelFont {
  public:
    LabelFont() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
        config_ = FcInitLoadConfigAndFonts();
        if (!library_ || !config_) return;
        FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
        FcPatternAddDouble(want, FC_PIXEL_SIZE, nk::ui::graph::kLabelPixels);
        FcConfigSubstitute(config_, want, FcMatchPattern);
        FcDefaultSubstitute(want);
        FcResult result = FcResultNoMatch;
        fonts_ = FcFontSort(config_, want, FcTrue, nullptr, &result);
        FcPatternDestroy(want);
    }
    ~LabelFont() {
        for (FT_Face f : faces_)
            if (f) FT_Done_Face(f);
        if (fonts_) FcFontSetDestroy(fonts_);
        if (config_) FcConfigDestroy(config_);
        if (library_) FT_Done_FreeType(library_);
    }
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    bool usable() { return library_ && fonts_ && fonts_->nfont > 0 && face(0); }

    // Draws `text` (UTF-8) from (left, baseline); false when a character had no face.
    bool draw(Pixels& px, const std::string& text, double left, double baseline) {
        bool whole = true;
        double pen = left;
        for (const char32_t c : codePoints(text)) {
            FT_Face f = faceFor(c);
            if (!f) {
                whole = false;
                continue;
            }
            if (FT_Load_Char(f, c, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = f->glyph;
            const int x0 = static_cast<int>(std::lround(pen)) + g->bitmap_left;
            const int y0 = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col)
                    px.put(x0 + static_cast<int>(col), y0 + static_cast<int>(row), kBlack,
                           g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col]);
            pen += static_cast<double>(g->advance.x) / 64;
        }
        return whole;
    }

  private:
    static std::vector<char32_t> codePoints(const std::string& s) {
        std::vector<char32_t> out;
        for (std::size_t i = 0; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            const int n = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
            char32_t c = n == 1 ? b : b & (0x3f >> (n - 1));
            for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
                c = (c << 6) |
                    (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3f);
            out.push_back(c);
            i += static_cast<std::size_t>(n);
        }
        return out;
    }

    FT_Face face(int i) {
        if (faces_.size() <= static_cast<std::size_t>(i))
            faces_.resize(static_cast<std::size_t>(i) + 1, nullptr);
        FT_Face& f = faces_[static_cast<std::size_t>(i)];
        if (f) return f;
        FcChar8* file = nullptr;
        int index = 0;
        FcPattern* p = fonts_->fonts[i];
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &f) != 0) {
            f = nullptr;
            return nullptr;
        }
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(nk::ui::graph::kLabelPixels));
        return f;
    }

    FT_Face faceFor(char32_t c) {
        if (!usable()) return nullptr;
        if (FT_Get_Char_Index(face(0), c) != 0) return face(0);
        for (int i = 1; i < fonts_->nfont; ++i) {
            FcCharSet* set = nullptr;
            if (FcPatternGetCharSet(fonts_->fonts[i], FC_CHARSET, 0, &set) != FcResultMatch ||
                !FcCharSetHasChar(set, c))
                continue;
            if (FT_Face f = face(i); f && FT_Get_Char_Index(f, c) != 0) return f;
        }
        return nullptr;
    }

    FT_Library library_ = nullptr;
    FcConfig* config_ = nullptr;
    FcFontSet* fonts_ = nullptr;
    std::vector<FT_Face> faces_;
};

std::optional<std::string> drawPng(const PictureLayout& layout, const PngArea& area,
                                   std::string& note) {
    Pixels px(layout.width, layout.height);
    px.fill(0, 0, layout.width, layout.height, nk::ui::graph::kFrameColour);
    const int ax = layout.areaLeft, ay = layout.areaTop;
    px.fill(ax, ay, ax + area.width, ay + area.height, nk::ui::graph::kAreaColour);
    // The lines first, then the dots, as the SVG has them.
    for (const Mark& m : *area.marks)
        if (m.kind == Mark::Line) drawLine(px, m, ax, ay);
    for (const Mark& m : *area.marks)
        if (m.kind == Mark::Dot) px.fill(m.x1 + ax, m.y1 + ay, m.x2 + ax, m.y2 + ay, m.colour);

    LabelFont font;
    if (!font.usable()) {
        note = "no monospace face was found: the picture has no axis labels";
    } else {
        bool whole = true;
        for (const PictureLayout::Label& l : layout.labels)
            whole &= font.draw(px, l.text, l.left, l.baseline);
        if (!whole) note = "an axis label holds a character no installed face has";
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(px.width());
    image.height = static_cast<png_uint_32>(px.height());
    image.format = PNG_FORMAT_RGB;
    // Room for the largest file these pixels can make, so the picture is
    // compressed once: asked for its size first, libpng compresses it to find out.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, px.data(), 0, nullptr)) {
        note = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace

}  // namespace nkalo

extern "C" __attribute__((visibility("default"))) bool nkalo_png_picture(
    const nk::ui::graph::PictureLayout* layout, const nkalo::PngArea* area, std::string* bytes,
    std::string* note) {
    std::optional<std::string> png = nkalo::drawPng(*layout, *area, *note);
    if (!png) return false;
    *bytes = std::move(*png);
    return true;
}
