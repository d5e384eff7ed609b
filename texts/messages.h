#pragma once
// The messages the program shows of what the platform did: a print that did not
// go out, with the line it was to print.
#include "platform/platform.h"

namespace nk::ui {

// The message for a print that did not go out; empty for one that did.
Text printFailure(const PrintOutcome& outcome, const Text& line);

}  // namespace nk::ui
