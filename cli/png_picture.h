#pragma once
// The picture of `nkalo --plot` as PNG: the SVG's frame, drawing area, marks and
// axis labels, set into pixels (the labels with the system's monospace face
// through fontconfig and FreeType) and written with libpng.
#include <optional>
#include <string>

#include "ui/core/graph/svg.h"

namespace nkalo {

// The PNG file's bytes; nothing when libpng could not write them, with the
// reason in `note`. A picture whose labels found no face to be drawn in comes
// without them, `note` saying so.
std::optional<std::string> pngPicture(const nk::ui::graph::PictureLayout& layout,
                                      const nk::ui::graph::SvgCanvas& area, std::string& note);

// Whether a file name asks for PNG: it ends in ".png", in any case.
bool wantsPng(const std::string& file);

}  // namespace nkalo
