/*
 * Fills a BuildSettings from the build's macros, decoding title and company from UTF-8 and taking
 * the folder as the caller gives it.
 */
#include "platform/build_settings.h"

#include "build_info.h"

namespace nk {

BuildSettings buildSettings(const Text& programFolder) {
    BuildSettings s;
    s.title = fromUtf8(NK_TITLE_UTF8);
    s.company = fromUtf8(NK_COMPANY_UTF8);
    s.major = NK_VERSION_MAJOR;
    s.minor = NK_VERSION_MINOR;
    s.revision = NK_VERSION_PATCH;
    s.programFolder = programFolder;
    return s;
}

}  // namespace nk
