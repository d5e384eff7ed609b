// The console's graph driver in the WebAssembly test build writes SVG only: this
// build has no libpng, and the suites it runs draw no PNG.
#include "pictures/png_picture.h"

namespace nkalo {

std::optional<std::string> pngPicture(const nk::ui::graph::PictureLayout&,
                                      const nk::ui::graph::SvgCanvas&, std::string& note) {
    note = "no PNG writer in the WebAssembly build";
    return std::nullopt;
}

}  // namespace nkalo
