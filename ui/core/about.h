#pragma once
// frmAbout's texts and its system-information button without any toolkit, so
// that the desktop dialog and the page's show the same.
#include <functional>
#include <vector>

#include "platform/platform.h"

namespace nk::ui {

inline constexpr const char16_t* kNoSystemInfo = u"現時点ではｼｽﾃﾑ情報を使用できません";

// The dialog's caption: the title + "のﾊﾞｰｼﾞｮﾝ情報".
Text aboutCaption(const BuildSettings& s);
// lblVersion: "ﾊﾞｰｼﾞｮﾝ " + major.minor.revision.
Text versionLabel(const BuildSettings& s);
// lblDescription; the contact line appears once the build names an address.
Text aboutDescription(const Text& contact);

// System-information tools looked for on the search path, first found is started.
const std::vector<Text>& systemInfoTools();
// cmdSysInfo_Click: starts the first tool found (start says whether it
// started); otherwise, or when it would not start, the message.
void startSystemInfo(Platform& platform, const std::function<bool(const Text& path)>& start);

}  // namespace nk::ui
