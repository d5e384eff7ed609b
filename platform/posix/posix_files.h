#pragma once
// File services shared by every Linux platform (console, Qt, tests): plain POSIX
// calls, no shell anywhere.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace nk::posix {

bool exists(const std::string& path);
std::optional<std::uint64_t> size(const std::string& path);
// An ordinary file of at most kMaxFileBytes; reason, when given, receives why it failed.
ReadStatus read(const std::string& path, std::string& bytes, std::string* reason = nullptr);
std::vector<std::string> listFiles(const std::string& pattern);

// Every byte to an open descriptor; 0, or the errno of the write that failed.
int writeAll(int fd, std::string_view bytes);
// Where bytes written to `path` go: the file at the end of its links (which
// may not exist yet), or one of the process's own open streams (`stream` >= 0)
// when the path names one, as /dev/stdout and /dev/fd/N do. A link that leads
// nowhere, or round in a circle, is an error: nothing, with the reason.
struct Target {
    std::string file;
    int stream = -1;
};
std::optional<Target> writeTarget(const std::string& path, std::string* reason = nullptr);
// Replaces the file at `path` (or, for a link, the file it names) by `bytes`
// as a whole: they go to a temporary file beside it, which is then renamed into
// its place, so a failure at any step leaves the old file as it was and no
// temporary file behind. The file keeps its mode and owner; a new one gets
// `newMode` less the umask. Anything but an ordinary file (a stream's, a
// device, a link that leads nowhere) is left alone. False with the reason on
// failure.
bool replaceFile(const std::string& path, std::string_view bytes, std::string* reason,
                 unsigned newMode = 0666);

}  // namespace nk::posix
