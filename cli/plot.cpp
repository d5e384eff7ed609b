// nkalo --plot: the graph window's picture of a formula, as SVG.
#include "cli/plot.h"

#include <fstream>
#include <iostream>

#include "ui/core/graph/svg.h"

namespace nkalo {

namespace {

const char* kPlotUsage =
    "usage: nkalo --plot FORMULA [ACTION]... [-o FILE]\n"
    "  draws what the graph window shows for FORMULA after one full cycle, as SVG\n"
    "  ACTION, done in the given order as a user would in the window:\n"
    "    --left TEXT    type TEXT into X軸の左端     --width TEXT   into 表示する幅\n"
    "    --top TEXT     type TEXT into Y軸の上端     --bottom TEXT  into Y軸の下端\n"
    "    --auto         press Y軸の上端、下端を適切化(&A)\n"
    "  -o FILE writes the picture to FILE instead of standard output\n";

}  // namespace

int plotMain(nk::Platform& platform, int argc, char** argv, int first) {
    using nk::ui::graph::PlotAction;
    if (first >= argc) {
        std::cerr << kPlotUsage;
        return 2;
    }
    const nk::Text formula = nk::fromUtf8(argv[first]);
    std::vector<PlotAction> actions;
    std::string out;
    for (int i = first + 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--auto") {
            actions.push_back({PlotAction::Auto, {}});
            continue;
        }
        const bool takesText =
            a == "--left" || a == "--width" || a == "--top" || a == "--bottom" || a == "-o";
        if (!takesText || i + 1 >= argc) {
            std::cerr << "nkalo: " << (takesText ? "missing text after " : "unknown action ") << a
                      << "\n"
                      << kPlotUsage;
            return 2;
        }
        const std::string text = argv[++i];
        if (a == "-o") {
            out = text;
            continue;
        }
        const PlotAction::Kind kind = a == "--left"    ? PlotAction::Left
                                      : a == "--width" ? PlotAction::Width
                                      : a == "--top"   ? PlotAction::Top
                                                       : PlotAction::Bottom;
        actions.push_back({kind, nk::fromUtf8(text)});
    }

    const nk::ui::graph::Plot plot = nk::ui::graph::plotFormula(platform, formula, actions);
    if (out.empty()) {
        std::cout << plot.svg << std::flush;
        if (!std::cout) {
            std::cerr << "nkalo: cannot write the picture\n";
            return 2;
        }
    } else {
        std::ofstream file(out, std::ios::binary);
        file << plot.svg;
        file.close();
        if (!file) {
            std::cerr << "nkalo: cannot write " << out << "\n";
            return 2;
        }
    }
    if (!plot.errorText.empty()) {
        std::cerr << nk::toUtf8(plot.errorText) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace nkalo
