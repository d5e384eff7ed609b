#pragma once
// Starting the desktop's opener (xdg-open) on a document, detached.
#include <chrono>
#include <string>

namespace nk::posix {

// Starts `program path` detached, through exec and never a shell; false when the
// path does not exist, the program could not be started or it failed within the
// grace period (still running then counts as success).
bool openWith(const std::string& program, const std::string& path,
              std::chrono::milliseconds grace = std::chrono::milliseconds(1000));

}  // namespace nk::posix
