#include "ui/core/about.h"

namespace nk::ui {

std::string versionText(std::string_view program, const BuildSettings& build) {
    std::string out(program);
    out += " (" + toUtf8(build.title) + ") " + std::to_string(build.major) + "." +
           std::to_string(build.minor) + "." + std::to_string(build.revision) + "\n";
    out += "NKALO " + toUtf8(Nkalo::languageVersion()) + "\n";
    out +=
        "Copyright (c) " + std::to_string(kCopyrightYear) + " " + toUtf8(kCopyrightHolder) + "\n";
    out += "Released under the MIT License. There is NO WARRANTY, to the extent permitted by law.";
    return out;
}

}  // namespace nk::ui
