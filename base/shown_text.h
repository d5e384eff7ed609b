#pragma once
// Long texts as a window shows them. Laying out a line of a million characters
// takes a toolkit seconds, so a window shows its start and its end with a mark
// between them that says how many characters (or lines) are left out; the whole
// text stays where it came from, for copying.
#include <cstddef>

#include "base/text.h"

namespace nk {

// At most about `columns` columns (a wide East Asian character takes two).
Text shortenLine(TextView line, std::size_t columns);
// At most `lines` lines (at least three) of such lines, joined with CR LF.
Text shortenToScreen(TextView text, std::size_t lines, std::size_t columns);

}  // namespace nk
