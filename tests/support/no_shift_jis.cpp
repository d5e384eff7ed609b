// Preloaded into nkalo by the command-line tests: the C library as it is when
// its Shift_JIS converter module is not installed.
#include <iconv.h>

#include <cerrno>

extern "C" iconv_t iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}
