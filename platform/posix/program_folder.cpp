/*
 * Takes the folder from the link /proc/self/exe, or "." when that cannot be read.
 */
#include "platform/posix/program_folder.h"

#include <unistd.h>

namespace nk::posix {

std::string executableFolder() {
    char buf[4096];
    const auto n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink adds no NUL, so n gives the length.
    std::string p(buf, static_cast<std::size_t>(n));
    const auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "";
    return p.substr(0, slash);
}

}  // namespace nk::posix
