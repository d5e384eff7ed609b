#include "base/number_io.h"

#include <fast_float/fast_float.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>

namespace nk {

void readDecimal(const char* b, const char* e, double& v) { fast_float::from_chars(b, e, v); }

// kNumberRoom holds the widest of these (a double in fixed notation with a few
// decimals), so the writes need no bound of their own.
char* writeScientific(double x, int decimals, char* out) {
    // Every number text takes 15 digits: the format known when compiling is the fast one.
    if (decimals == 14) return fmt::format_to(out, FMT_COMPILE("{:.14e}"), x);
    return fmt::format_to(out, FMT_COMPILE("{:.{}e}"), x, std::clamp(decimals, 0, 40));
}

char* writeFixed(double x, int decimals, char* out) {
    return fmt::format_to(out, FMT_COMPILE("{:.{}f}"), x, std::clamp(decimals, 0, 40));
}

}  // namespace nk
