#pragma once
// What the programs say of themselves: their name, version and licence, the same
// in `--version`, the About box and the help.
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

}  // namespace nk::ui
