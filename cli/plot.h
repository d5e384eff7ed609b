#pragma once
#include "platform/platform.h"

namespace nkalo {

// `nkalo --plot FORMULA [ACTION]...`, with argv[first] the formula; the exit status.
int plotMain(nk::Platform& platform, int argc, char** argv, int first);

}  // namespace nkalo
