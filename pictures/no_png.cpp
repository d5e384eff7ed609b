// The PNG side of the pictures in the WebAssembly build, which has no libpng:
// the graph driver there writes SVG only, and the suites it runs draw no PNG.
#include "pictures/png_picture.h"

namespace nkalo {

std::optional<std::string> pngPicture(const nk::ui::graph::PictureLayout&,
                                      const nk::ui::graph::SvgCanvas&, std::string& note) {
    note = "no PNG writer in the WebAssembly build";
    return std::nullopt;
}

}  // namespace nkalo
