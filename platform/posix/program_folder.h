#pragma once
// Where the running program lives: its help documents sit beside it.
#include <string>

namespace nk::posix {

// Folder of the running executable, without a final "/".
std::string executableFolder();

}  // namespace nk::posix
