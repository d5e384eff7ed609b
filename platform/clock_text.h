#pragma once
// The clock's texts as the commands show them, from the C library's local time.
#include "base/text.h"

namespace nk {

Text localDateText();  // yyyy/MM/dd
Text localTimeText();  // H:mm:ss

}  // namespace nk
