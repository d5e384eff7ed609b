/*
 * Converts between the engine's Text and the UTF-8 strings of the POSIX helpers; a file pattern
 * goes through osPath, so a subclass's mapping applies, a program name does not.
 */
#include "platform/posix/posix_platform.h"

#include "platform/clock_text.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_search_path.h"

namespace nk {

std::vector<Text> PosixPlatform::listFiles(const Text& pattern) {
    std::vector<Text> out;
    for (const auto& n : posix::listFiles(osPath(pattern))) out.push_back(fromUtf8(n));
    return out;
}

std::uint64_t PosixPlatform::clockSeed() { return randomClockSeed(); }

Text PosixPlatform::findProgram(const Text& name) {
    return fromUtf8(posix::findOnPath(toUtf8(name)));
}

}  // namespace nk
