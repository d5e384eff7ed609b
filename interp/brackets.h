#pragma once
// The search for the bracket that closes an opening one, shared by the scanner
// ("[" "]") and the evaluator ("(" ")"): each gives its own way of finding
// brackets, the errors and the give-ups are the same for both.
#include "interp/engine.h"

namespace nk {

// The index of the closing bracket of the opening one whose rest begins at
// `rest`, in a text that ends at `end`, or `none` after raising what strGetData
// raises: error 7 when no closing bracket follows (and error 1 as well when the
// rest is empty). Nothing is found after END, nor for a nested group while an
// error is pending.
//
// Brackets provides, each result at or beyond `end` when there is none:
//   nextClose(i), nextOpen(i)  the first closing / opening bracket at or after i;
//   outerClose(o, end)         the closing bracket of the outer group, given the
//                              first opening bracket o inside it.
// Inlined into each caller, so the bracket finder costs no call of its own.
template <typename Pos, typename Brackets>
[[gnu::always_inline]] inline Pos closingBracket(Engine& en, const Brackets& br, Pos rest, Pos end,
                                                 Pos none) {
    if (en.endFlag()) return none;
    const Pos c = br.nextClose(rest);
    if (c >= end) {
        en.strNkaloErr(7, u"");
        if (rest >= end) en.strNkaloErr(1, u"");
        return none;
    }
    const Pos o = br.nextOpen(rest);
    if (o >= end || o > c) return c;
    // Nested: the search gives up after its first step while an error is pending.
    if (en.errorPending()) return none;
    const Pos m = br.outerClose(o, end);
    if (m >= end) {
        en.strNkaloErr(7, u"");
        return none;
    }
    return m;
}

}  // namespace nk
