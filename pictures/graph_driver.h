#pragma once
// The graph window without a toolkit, as `nkalo --plot` drives it: loaded with a
// formula, the user's actions done in order, one full cycle plotted as SVG.
#include <string>
#include <vector>

#include "pictures/svg.h"
#include "platform/platform.h"

namespace nkalo {

// One user action in the window after its load.
struct PlotAction {
    enum Kind { Left, Width, Top, Bottom, Auto } kind;
    nk::Text text;  // typed into the field (not for Auto)
};

struct Plot {
    std::string svg;
    nk::Text errorText;  // the error label's last text
    // The picture's parts, for a writer of another format (pictures/png_picture.h).
    nk::ui::graph::PictureLayout layout;
    nk::ui::graph::SvgCanvas area;
};

// Loads a graph window on an engine of its own with `formula` as the answer to
// the formula box, does the actions in order, runs one full cycle of ticks and
// draws the result.
Plot plotFormula(nk::Platform& platform, const nk::Text& formula,
                 const std::vector<PlotAction>& actions);

}  // namespace nkalo
