#pragma once
// The graph window without a toolkit, as `nkalo --plot` drives it: loaded with a
// formula, the user's actions done in order, one full cycle plotted as SVG or PNG.
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nkalo {

// One user action in the window after its load.
struct PlotAction {
    enum Kind { Left, Width, Top, Bottom, Auto } kind;
    nk::Text text;  // typed into the field (not for Auto)
};

enum class PictureFormat { Svg, Png };

struct Plot {
    std::string svg;
    nk::Text errorText;  // the error label's last text
    // The same picture as PNG, when asked for; nothing when it could not be made.
    std::optional<std::string> png;
    std::string pngNote;  // why it failed, or what it lacks
};

// Loads a graph window on an engine of its own with `formula` as the answer to
// the formula box, does the actions in order, runs one full cycle of ticks and
// draws the result (also as PNG when asked).
Plot plotFormula(nk::Platform& platform, const nk::Text& formula,
                 const std::vector<PlotAction>& actions, PictureFormat format = PictureFormat::Svg);

}  // namespace nkalo
