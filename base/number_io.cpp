#include "base/number_io.h"

#include <fast_float/fast_float.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>

namespace nk {

bool readDecimal(const char* b, const char* e, double& v) {
    const fast_float::from_chars_result r = fast_float::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e;
}

char* writeScientific(double x, int decimals, char* out) {
    return fmt::format_to_n(out, kNumberRoom, FMT_COMPILE("{:.{}e}"), x, std::max(decimals, 0)).out;
}

char* writeFixed(double x, int decimals, char* out) {
    return fmt::format_to_n(out, kNumberRoom, FMT_COMPILE("{:.{}f}"), x, std::max(decimals, 0)).out;
}

}  // namespace nk
