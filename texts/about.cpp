/*
 * Builds the version, caption and description texts from the build settings and the header's
 * constants, and runs the search behind the system-information button. The text functions keep no
 * state; startSystemInfo reaches the desktop through the platform and the start callback it is
 * given.
 */
#include "texts/about.h"

#include <string>

namespace nk::ui {

namespace {

Text decimal(int n) { return fromUtf8(std::to_string(n)); }

// Looked for in this order; the first found is started.
constexpr const char16_t* kSystemInfoTools[] = {u"hardinfo2", u"hardinfo", u"kinfocenter",
                                                u"gnome-system-monitor"};

}  // namespace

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

Text aboutCaption(const BuildSettings& s) { return s.title + u"のﾊﾞｰｼﾞｮﾝ情報"; }

Text versionLabel(const BuildSettings& s) {
    // Major 1, minor 3 and revision 0 give "ﾊﾞｰｼﾞｮﾝ 1.3.0".
    return u"ﾊﾞｰｼﾞｮﾝ " + decimal(s.major) + u"." + decimal(s.minor) + u"." + decimal(s.revision);
}

Text aboutDescription(const Text& contact) {
    Text d =
        u"式を入力してリターンキーを押すだけの関数電卓です。\n"
        u"NKALO言語のコマンドも使えます。\n"
        u"作者：ぽこらんvev 開発チーム\n";
    d += kLicenceLine;
    // An empty contact adds neither the line break nor the "Mailto:" label.
    if (!contact.empty()) d += u"\nMailto:" + contact;
    return d;
}

void startSystemInfo(Platform& platform, const std::function<bool(const Text& path)>& start) {
    for (const char16_t* tool : kSystemInfoTools) {
        const Text path = platform.findProgram(tool);
        if (path.empty()) continue;
        // Success returns without a message. An empty start counts as a failure, and after a
        // failure the tools further down the list are not tried.
        if (start && start(path)) return;
        break;  // found but would not start
    }
    platform.messageBox(kNoSystemInfo, platform.settings().title);
}

}  // namespace nk::ui
