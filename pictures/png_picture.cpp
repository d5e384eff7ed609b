/*
 * Turns a picture's layout and marks into the bytes of a PNG file. The frame, the drawing area,
 * the lines, the dots and the labels are painted in that order into one RGB buffer, where later
 * paint covers earlier, and libpng then compresses the buffer in memory. Missing label faces only
 * leave a note beside the finished picture, while a libpng error gives no picture. The exported
 * function at the end hands this to the program that loaded the module.
 */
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

#include "pictures/raster.h"

namespace nkalo {

using nk::ui::graph::Mark;
using nk::ui::graph::PictureLayout;
using nk::ui::graph::Rgb;

namespace {

// RGB pixels, row by row.
class Pixels {
  public:
    // A size below 1 becomes 1, so the buffer has at least one pixel. The bytes start at zero,
    // which is black, until something is painted.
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
        // Adding 127 rounds the division by 255 to the nearest value. Black at coverage 128 over
        // white gives (0 * 128 + 255 * 127 + 127) / 255 = 127, and at coverage 255 the old value
        // drops out.
        for (const std::uint8_t part : {c.r, c.g, c.b}) {
            *p = static_cast<std::uint8_t>((part * k + *p * (255 - k) + 127) / 255);
            ++p;
        }
    }
    // The pixels whose middles lie in [left, right) × [top, bottom).
    void fill(double left, double top, double right, double bottom, Rgb c) {
        int x0, x1, y0, y1;
        nk::ui::graph::pixelRange(left, right, x0, x1);
        nk::ui::graph::pixelRange(top, bottom, y0, y1);
        fillPixels(x0, y0, x1, y1, c);
    }
    // The pixels [x0, x1) × [y0, y1), as far as they lie in the picture.
    void fillPixels(int x0, int y0, int x1, int y1, Rgb c) {
        // The bounds are cut to the picture before the loops, so a rectangle reaching far outside
        // costs no extra steps.
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) put(x, y, c);
    }

  private:
    int width_, height_;
    std::vector<std::uint8_t> rgb_;
};

constexpr Rgb kBlack{0, 0, 0};

// The labels' face: the system's monospace one at the SVG's size, and for a
// character it lacks (kana, say), the first face fontconfig finds that has it.
class LabelFont {
  public:
    // A step that fails leaves its pointer null, which usable() reports and the destructor skips.
    // The two substitutions must come before the sort, since fontconfig matches on the completed
    // pattern. The sorted list runs from the closest face to the furthest, so index 0 is the label
    // face and the rest are fallbacks.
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
        // Faces go before the library that owns them: FT_Done_FreeType would free them too, and
        // closing them afterwards would touch freed memory.
        for (FT_Face f : faces_)
            if (f) FT_Done_Face(f);
        if (fonts_) FcFontSetDestroy(fonts_);
        if (config_) FcConfigDestroy(config_);
        if (library_) FT_Done_FreeType(library_);
    }
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    // The order of the tests matters: face(0) reads the first pattern, so the list must exist and
    // hold one. The first call opens that face, later ones find it in faces_.
    bool usable() { return library_ && fonts_ && fonts_->nfont > 0 && face(0); }

    // Draws `text` (UTF-8) from (left, baseline); false when a character had no face.
    bool draw(Pixels& px, const std::string& text, double left, double baseline) {
        bool whole = true;
        double pen = left;
        for (const char32_t c : codePoints(text)) {
            FT_Face f = faceFor(c);
            if (!f) {
                // A character without a face is left out and takes no width, and the rest of the
                // text is still drawn.
                whole = false;
                continue;
            }
            if (FT_Load_Char(f, c, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = f->glyph;
            // The pen keeps its fraction and is rounded only for placing a glyph, so rounding
            // errors do not add up along the text. bitmap_top counts upwards from the baseline
            // while y grows downwards, hence the subtraction.
            const int x0 = static_cast<int>(std::lround(pen)) + g->bitmap_left;
            const int y0 = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col)
                    px.put(x0 + static_cast<int>(col), y0 + static_cast<int>(row), kBlack,
                           g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col]);
            // FreeType gives the advance in 64ths of a pixel: 576 moves the pen by 9.
            pen += static_cast<double>(g->advance.x) / 64;
        }
        return whole;
    }

  private:
    static std::vector<char32_t> codePoints(const std::string& s) {
        std::vector<char32_t> out;
        for (std::size_t i = 0; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            // The lead byte tells the length of the sequence, and the mask keeps its payload bits.
            // For C3 A9, n is 2, C3 & 1F gives 3, and (3 << 6) | 29 gives E9. The text is taken to
            // be valid UTF-8; a sequence cut off by the end of the string is decoded from the
            // bytes there are.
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

    // Opens the face at place i of the sorted list on first use and keeps it in faces_ under the
    // same index. Null means it could not be opened; the slot then stays null, so a later call
    // tries again. i must be below fonts_->nfont.
    FT_Face face(int i) {
        if (faces_.size() <= static_cast<std::size_t>(i))
            faces_.resize(static_cast<std::size_t>(i) + 1, nullptr);
        FT_Face& f = faces_[static_cast<std::size_t>(i)];
        if (f) return f;
        FcChar8* file = nullptr;
        int index = 0;
        FcPattern* p = fonts_->fonts[i];
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
        // One font file can hold several faces; without an index in the pattern the first is
        // taken.
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &f) != 0) {
            f = nullptr;
            return nullptr;
        }
        // A width of 0 tells FreeType to use the height for both.
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(nk::ui::graph::kLabelPixels));
        return f;
    }

    FT_Face faceFor(char32_t c) {
        if (!usable()) return nullptr;
        // The label face wins whenever it has the character, which keeps the labels in one face
        // where possible.
        if (FT_Get_Char_Index(face(0), c) != 0) return face(0);
        for (int i = 1; i < fonts_->nfont; ++i) {
            FcCharSet* set = nullptr;
            // The character set recorded by fontconfig is asked first, so files that lack the
            // character are not opened. The opened face is asked again below, since glyph index 0
            // means it has no such character.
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
    for (const Mark::Kind kind : {Mark::Line, Mark::Dot}) {
        // Each pass goes over all marks and takes one kind, so marks of the same kind keep their
        // order and a later one covers an earlier one.
        for (const Mark& m : *area.marks) {
            if (m.kind != kind) continue;
            const Rgb c = kind == Mark::Dot ? m.colour : nk::ui::graph::kForeground;
            // Mark positions are relative to the drawing area, so its corner is passed along.
            // Clipping in fillPixels is to the whole picture, not to the area.
            nk::ui::graph::rasterMark(m, ax, ay, [&px, c](int x0, int y0, int x1, int y1) {
                px.fillPixels(x0, y0, x1, y1, c);
            });
        }
    }

    LabelFont font;
    if (!font.usable()) {
        note = "no monospace face was found: the picture has no axis labels";
    } else {
        bool whole = true;
        // With &= the draw call runs for every label; a short-circuiting && would skip those after
        // the first incomplete one.
        for (const PictureLayout::Label& l : layout.labels)
            whole &= font.draw(px, l.text, l.left, l.baseline);
        if (!whole) note = "an axis label holds a character no installed face has";
    }

    // The structure must start zeroed with its version set, or libpng refuses it.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(px.width());
    image.height = static_cast<png_uint_32>(px.height());
    image.format = PNG_FORMAT_RGB;
    // Room for the largest file these pixels can make, so the picture is
    // compressed once: asked for its size first, libpng compresses it to find out.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    // size goes in as the room available and comes back as the bytes written, to which the string
    // is then cut. The row stride of 0 means rows packed without gaps, as Pixels holds them.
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

// C linkage keeps the name unmangled, so dlsym finds it under kPngEntryName. The loader casts the
// symbol to PngEntry unchecked: a change to these parameters must be made there too. On success
// note can still hold a remark about the labels.
extern "C" __attribute__((visibility("default"))) bool nkalo_png_picture(
    const nk::ui::graph::PictureLayout* layout, const nkalo::PngArea* area, std::string* bytes,
    std::string* note) {
    std::optional<std::string> png = nkalo::drawPng(*layout, *area, *note);
    if (!png) return false;
    *bytes = std::move(*png);
    return true;
}
