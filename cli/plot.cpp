// nkalo --plot: the graph window's picture of a formula, as SVG (or PNG).
#include "cli/plot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>

#include "pictures/graph_driver.h"
#include "pictures/picture_file.h"
#include "pictures/png_picture.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/program_folder.h"

namespace nkalo {

namespace {

const char* kPlotUsage =
    "usage: nkalo --plot FORMULA [ACTION]... [-o FILE]\n"
    "  draws what the graph window shows for FORMULA after one full cycle, as SVG\n"
    "  ACTION, done in the given order as a user would in the window:\n"
    "    --left TEXT    type TEXT into X軸の左端     --width TEXT   into 表示する幅\n"
    "    --top TEXT     type TEXT into Y軸の上端     --bottom TEXT  into Y軸の下端\n"
    "    --auto         press Y軸の上端、下端を適切化(&A)\n"
    "  -o FILE writes the picture to FILE instead of standard output, as PNG when\n"
    "          FILE ends in .png\n";

bool isHelp(const std::string& a) { return a == "--help" || a == "-h"; }

// Straight to the descriptor, as the picture: the stream would lose the reason
// of a failed write.
int writeStandardOutput(std::string_view bytes) {
    if (const int err = nk::posix::writeAll(STDOUT_FILENO, bytes)) {
        std::cerr << "nkalo: cannot write standard output: " << std::strerror(err) << "\n";
        return 2;
    }
    return 0;
}

int help() { return writeStandardOutput(kPlotUsage); }

// The usage follows the message directly, so a non-empty message must bring its own newline; an
// empty one shows the usage alone.
int usageError(const std::string& message) {
    std::cerr << message << kPlotUsage << std::flush;
    return 2;
}

}  // namespace

// All arguments are read before anything is drawn, so a bad one ends the run with no picture made.
// The status is 0 for a picture or the help, 1 when the picture was written but the plot carries
// an error text, and 2 for wrong usage or a picture that could not be made or written.
int plotMain(nk::Platform& platform, int argc, char** argv, int first) {
    if (first >= argc) return usageError("");
    if (isHelp(argv[first])) return help();
    const nk::Text formula = nk::fromUtf8(argv[first]);
    std::vector<PlotAction> actions;
    std::string out;  // empty: standard output
    for (int i = first + 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help counts only where an action or option is expected: in "--left -h" the "-h" is taken
        // below as the text to type.
        if (isHelp(a)) return help();
        if (a == "--auto") {
            actions.push_back({PlotAction::Auto, {}});
            continue;
        }
        const bool takesText =
            a == "--left" || a == "--width" || a == "--top" || a == "--bottom" || a == "-o";
        if (!takesText || i + 1 >= argc)
            return usageError(
                "nkalo: " + std::string(takesText ? "missing text after " : "unknown action ") + a +
                "\n");
        const std::string text = argv[++i];
        if (a == "-o") {
            // An empty name would be taken for standard output further down, so it is refused
            // here.
            if (text.empty()) return usageError("nkalo: -o needs a file name\n");
            // A repeated -o replaces the earlier name; only the last file is written.
            out = text;
            continue;
        }
        // --auto and -o have already gone back to the loop's start, so what is left after the
        // three tests is --bottom.
        const PlotAction::Kind kind = a == "--left"    ? PlotAction::Left
                                      : a == "--width" ? PlotAction::Width
                                      : a == "--top"   ? PlotAction::Top
                                                       : PlotAction::Bottom;
        actions.push_back({kind, nk::fromUtf8(text)});
    }

    // With no -o the name is empty and does not end in .png, so standard output gets the SVG.
    const bool png = wantsPng(out);
    const Plot plot = plotFormula(platform, formula, actions);
    std::optional<std::string> pngBytes;
    if (png) {
        std::string note;
        // Made before the output file is touched, so a failure here leaves an existing file as it
        // was.
        pngBytes = pngPicture(plot.layout, plot.area, nk::posix::executableFolder(), note);
        if (!pngBytes) {
            std::cerr << "nkalo: cannot make the picture " << out << ": " << note << "\n";
            return 2;
        }
        // Bytes together with a note mean a picture lacking its labels: the note is shown, but the
        // status stays unaffected.
        if (!note.empty()) std::cerr << "nkalo: " << note << "\n";
    }
    std::string reason;
    if (out.empty()) {
        if (const int status = writeStandardOutput(plot.svg)) return status;
    } else if (!writePicture(out, png ? *pngBytes : plot.svg, reason)) {
        std::cerr << "nkalo: cannot write " << out << ": " << reason << "\n";
        return 2;
    }
    // Looked at only after the write, so a formula with an error still yields its picture, and a
    // failed write's 2 takes precedence over this 1.
    if (!plot.errorText.empty()) {
        std::cerr << nk::toUtf8(plot.errorText) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace nkalo
