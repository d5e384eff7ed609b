// ctest runs a suite once more under each locale of the users and of
// comma-decimal countries (NKALO_TEST_LOCALE); every expected result must hold there.
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

const bool kLocaleSet = [] {
    const char* want = std::getenv("NKALO_TEST_LOCALE");
    if (!want) return false;
    if (!std::setlocale(LC_ALL, want)) {
        std::fprintf(stderr, "locale %s is not installed (tools/deps.sh makes it)\n", want);
        std::exit(1);
    }
    return true;
}();

}  // namespace
