#pragma once
// The clock's texts as the commands show them, from the C library's local time,
// and the seed every platform gives RND.
#include <cstdint>

#include "base/text.h"

namespace nk {

Text localDateText();  // yyyy/MM/dd
Text localTimeText();  // H:mm:ss
// RND's seed: the clock, and the system's randomness where there is some.
std::uint64_t randomClockSeed();

}  // namespace nk
