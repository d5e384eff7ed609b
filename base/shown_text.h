#pragma once
// Long texts as a window shows them. Laying out a line of a million characters
// takes a toolkit seconds, so a window shows its start and its end with a mark
// between them that says how many characters (or lines) are left out; the whole
// text stays where it came from, for copying.
#include <cstddef>
#include <functional>

#include "base/text.h"

namespace nk {

// How the window lays the shown text out: each line on a row of its own, or
// wrapped over its width, where a mark is kept whole on one row (its characters
// joined by U+2060 WORD JOINER, a row free to break before and after it at
// U+200B ZERO WIDTH SPACE; neither shows).
enum class Rows { Own, Wrapped };

// At most about `columns` columns (a wide East Asian character takes two).
Text shortenLine(TextView line, std::size_t columns, Rows rows = Rows::Own);
// At most `lines` lines of such lines, joined with CR LF. A window too small
// for a screenful still shows three lines of 40 columns.
Text shortenToScreen(TextView text, int lines, int columns, Rows rows = Rows::Own);
// As much of `text`, wrapped, as an area of `rows` rows of `perRow` columns
// shows, where `fits` tells whether a shortened text, laid out by the toolkit,
// fits the area: no more than it could hold were every row full, then as many
// columns to a line, and after that as many lines, as still fit.
Text shortenToArea(TextView text, int rows, int perRow,
                   const std::function<bool(const Text&)>& fits);

}  // namespace nk
