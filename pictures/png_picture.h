#pragma once
// The picture of `nkalo --plot` as PNG: the SVG's frame, drawing area, marks and
// axis labels, set into pixels (the labels with the system's monospace face
// through fontconfig and FreeType) and written with libpng. The writer is a
// module of its own (modules/nkalo_png.so beside the program), loaded on the
// first PNG: every other nkalo then starts without those libraries.
#include <optional>
#include <string>
#include <vector>

#include "pictures/svg.h"

namespace nkalo {

// The PNG file's bytes, from the writer's module in `programFolder` (the
// folder of the running program); nothing when the picture could not be
// written, with the reason in `note`. A picture whose labels found no face to be
// drawn in comes without them, `note` saying so.
std::optional<std::string> pngPicture(const nk::ui::graph::PictureLayout& layout,
                                      const nk::ui::graph::SvgCanvas& area,
                                      const std::string& programFolder, std::string& note);

// Whether a file name asks for PNG: it ends in ".png", in any case.
bool wantsPng(const std::string& file);

// The drawing area as the module gets it: plain data, so that the module needs
// no symbol of the program (a sanitized build's type checks would ask for the
// canvas's type information, which the program does not export).
struct PngArea {
    int width = 0;
    int height = 0;
    const std::vector<nk::ui::graph::Mark>* marks = nullptr;
};

// The module's one entry point, looked up by this name: true with the file's
// bytes, false with the reason in note.
using PngEntry = bool (*)(const nk::ui::graph::PictureLayout* layout, const PngArea* area,
                          std::string* bytes, std::string* note);
inline constexpr char kPngModulePath[] = "modules/nkalo_png.so";
inline constexpr char kPngEntryName[] = "nkalo_png_picture";

}  // namespace nkalo
