#include "platform/clock_text.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <random>

namespace nk {

namespace {
std::tm localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}
}  // namespace

Text localDateText() {
    const std::tm tm = localNow();
    char buf[32];
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 give 2024/01.
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return fromUtf8(buf);
}

Text localTimeText() {
    const std::tm tm = localNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return fromUtf8(buf);
}

std::uint64_t randomClockSeed() {
    auto seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The clock alone gives two engines started in one of its steps (a
    // millisecond in a browser) the same draws; the system's randomness (the
    // kernel's, or the browser's) parts them.
#if defined(__cpp_exceptions)
    try {
        std::random_device device;
        seed ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // none to be had: the clock stands alone
    }
#else
    // The page's build: the browser's randomness is always there.
    std::random_device device;
    seed ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
#endif
    return seed;
}

}  // namespace nk
