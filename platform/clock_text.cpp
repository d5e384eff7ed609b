/*
 * Formats the local time, reading the clock anew for each text, so a date and a time taken around
 * midnight may disagree.
 */
#include "platform/clock_text.h"

#include <cstdio>
#include <ctime>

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

}  // namespace nk
