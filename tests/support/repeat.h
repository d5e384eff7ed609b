#pragma once
// The long texts of the tables: one piece written over and over.
#include "base/text.h"

namespace nk::test {

inline Text repeat(const Text& piece, int n) {
    Text s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

}  // namespace nk::test
