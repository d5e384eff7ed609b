#pragma once
// What the programs say of themselves: their name, version and licence, the same
// in `--version`, the About box and the help; and frmAbout's texts and its
// system-information button without any toolkit, so that the desktop dialog and
// the page's show the same.
#include <functional>
#include <string>
#include <string_view>

#include "nkalo/nkalo.h"

namespace nk::ui {

inline constexpr const char16_t* kCopyrightHolder = u"ぽこらんvev developers";
inline constexpr int kCopyrightYear = 2026;
// The licence as the About box names it.
inline constexpr const char16_t* kLicenceLine = u"MIT ライセンスで配布しています。";

// `program --version`: name, package and version, the language's version, the
// copyright and the licence, one a line (the last without its line end).
std::string versionText(std::string_view program, const BuildSettings& build);

inline constexpr const char16_t* kNoSystemInfo = u"現時点ではｼｽﾃﾑ情報を使用できません";

// The dialog's caption: the title + "のﾊﾞｰｼﾞｮﾝ情報".
Text aboutCaption(const BuildSettings& s);
// lblVersion: "ﾊﾞｰｼﾞｮﾝ " + major.minor.revision.
Text versionLabel(const BuildSettings& s);
// lblDescription, the licence line last; the contact line follows once the build
// names an address.
Text aboutDescription(const Text& contact);

// cmdSysInfo_Click: starts the first system-information tool found on the
// search path (start says whether it started); otherwise, or when it would not
// start, the message.
void startSystemInfo(Platform& platform, const std::function<bool(const Text& path)>& start);

}  // namespace nk::ui
