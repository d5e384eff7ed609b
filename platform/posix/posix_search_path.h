#pragma once
// Finding a program the way a shell would, without one.
#include <string>

namespace nk::posix {

// Looks a program up on PATH; empty when it is not there.
std::string findOnPath(const std::string& program);

}  // namespace nk::posix
