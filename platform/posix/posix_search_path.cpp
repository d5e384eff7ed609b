/*
 * Tries PATH's folders from left to right and returns the first candidate access() reports
 * executable, else "".
 */
#include "platform/posix/posix_search_path.h"

#include <unistd.h>

#include <cstdlib>

namespace nk::posix {

std::string findOnPath(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t b = 0;
    // At b == size an empty last entry still counts: "/bin:" gives "/bin", then b = 5 and ".".
    while (b <= p.size()) {
        auto e = p.find(':', b);
        if (e == std::string::npos) e = p.size();
        std::string dir = p.substr(b, e - b);
        if (dir.empty()) dir = ".";
        const std::string full = dir + "/" + program;
        if (::access(full.c_str(), X_OK) == 0) return full;
        b = e + 1;
    }
    return "";
}

}  // namespace nk::posix
