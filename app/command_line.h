#pragma once
// What pokoran answers on its command line before any window: --help and
// --version end the program without opening a display.
#include <optional>

namespace nk::app {

// The exit status when the command line asked for one of them; nothing when the
// program should go on and open its window.
std::optional<int> answerCommandLine(int argc, char** argv);

}  // namespace nk::app
