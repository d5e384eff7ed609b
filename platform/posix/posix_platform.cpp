#include "platform/posix/posix_platform.h"

#include <chrono>
#include <exception>
#include <random>

#include "platform/posix/posix_files.h"
#include "platform/posix/posix_search_path.h"

namespace nk {

std::vector<Text> PosixPlatform::listFiles(const Text& pattern) {
    std::vector<Text> out;
    for (const auto& n : posix::listFiles(osPath(pattern))) out.push_back(fromUtf8(n));
    return out;
}

std::uint64_t PosixPlatform::clockSeed() {
    auto seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The clock alone gives two engines started in one of its steps (a
    // millisecond in a browser) the same draws; the system's randomness (the
    // kernel's, or the browser's) parts them.
    try {
        std::random_device device;
        seed ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // none to be had: the clock stands alone
    }
    return seed;
}

Text PosixPlatform::findProgram(const Text& name) {
    return fromUtf8(posix::findOnPath(toUtf8(name)));
}

}  // namespace nk
