#pragma once
// File services shared by every Linux platform (console, Qt, tests): plain POSIX
// calls, no shell anywhere.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nk::posix {

bool exists(const std::string& path);
std::optional<std::uint64_t> size(const std::string& path);
// An ordinary file of at most kMaxFileBytes; reason, when given, receives why it failed.
ReadStatus read(const std::string& path, std::string& bytes, std::string* reason = nullptr);
std::vector<std::string> listFiles(const std::string& pattern);

}  // namespace nk::posix
