/*
 * Scans the arguments from left to right and answers the first help or version request on standard
 * output. Values of toolkit options are stepped over, so a window title that reads --help is not
 * taken for a request. The caller gets an exit status to return at once, or nothing, and argv is
 * left unchanged for QApplication to read afterwards.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/build_settings.h"
#include "texts/about.h"

namespace nk::app {

namespace {

const char* kUsage =
    "usage: pokoran [--help | --version] [TOOLKIT OPTION]...\n"
    "  opens the calculator window of ぽこらんvev; its ｸﾞﾗﾌﾓｰﾄﾞ (Ctrl+G) opens the graph window\n"
    "  -h, --help     print this help and end\n"
    "      --version  print the version and end\n"
    "\n"
    "Options of the Qt toolkit, which the program hands on to it:\n"
    "  -platform NAME[:OPTIONS]   the windowing platform: xcb, wayland, offscreen, ...\n"
    "  -platformpluginpath PATH   where to look for platform plugins\n"
    "  -platformtheme NAME        the platform theme: gtk3, qt6ct, ...\n"
    "  -plugin NAME               load an input plugin\n"
    "  -style NAME                the widget style: Fusion, Windows, ...\n"
    "  -stylesheet FILE           a style sheet for the windows\n"
    "  -reverse                   lay the windows out from right to left\n"
    "  -qwindowgeometry GEOMETRY  the first window's size and place (WIDTHxHEIGHT+X+Y)\n"
    "  -qwindowtitle TITLE        the first window's title\n"
    "  -qwindowicon FILE          the first window's icon\n"
    "  -session ID                the session to restore\n"
    "  -widgetcount               report the widgets left over at the end\n"
    "  -display NAME              the X display (xcb only), as DISPLAY gives it\n"
    "  -name NAME, -title TITLE, -visual TrueColor, -ncols N, -cmap, -nograb, -dograb,\n"
    "  -sync                      X11 settings (xcb only)\n"
    "Environment: QT_QPA_PLATFORM, QT_QPA_PLATFORMTHEME, QT_FONT_DPI, QT_SCALE_FACTOR,\n"
    "QT_STYLE_OVERRIDE; DISPLAY or WAYLAND_DISPLAY name the display.\n";

// The toolkit's options that take the next word as their value, which is then
// no option of the program's.
bool takesValue(const char* a) {
    // Whole words are compared, so -style does not match -stylesheet. A flag without a value, such
    // as -reverse, must stay out of this list, or the word after it would be skipped unread.
    static const char* const kValued[] = {"-platform",        "-platformpluginpath",
                                          "-platformtheme",   "-plugin",
                                          "-style",           "-stylesheet",
                                          "-qwindowgeometry", "-qwindowtitle",
                                          "-qwindowicon",     "-session",
                                          "-display",         "-name",
                                          "-title",           "-visual",
                                          "-ncols",           "-qmljsdebugger"};
    for (const char* v : kValued)
        if (std::strcmp(a, v) == 0) return true;
    return false;
}

int print(const std::string& text) {
    // stdout may be buffered, so a full disk or closed pipe can show up only at the flush; both
    // calls must succeed for status 0.
    const bool ok = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return ok ? 0 : 2;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) return print(kUsage);
        if (std::strcmp(a, "--version") == 0)
            return print(ui::versionText("pokoran", buildSettings({})) + "\n");
        // With "-title --help", i goes from 1 to 2 here and to 3 in the loop, so --help is never
        // compared. When the value is missing, i passes argc and the loop ends without reading
        // argv there.
        if (takesValue(a)) ++i;
    }
    return std::nullopt;
}

}  // namespace nk::app
