#pragma once
// The settings the build gives the program (CMake writes them into build_info.h).
#include "platform/platform.h"

namespace nk {

// The build's own settings (title, company, version) with the given program folder.
BuildSettings buildSettings(const Text& programFolder);

}  // namespace nk
