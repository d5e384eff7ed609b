#pragma once
// Table-driven tests: each row records the line it is written on, and the loop
// over the table names that line in every failure inside it.
#include <gtest/gtest.h>

namespace nk::test {

// The last member of a row's struct, `RowAt at{};`, left out of every row. The
// rows are written with their type (`Row{...}`): GCC 12 gives a row in bare
// braces the line that closes the table. The builtins stand in for
// std::source_location, which clang 14 lacks.
struct RowAt {
    RowAt(const char* fileName = __builtin_FILE(), int lineNumber = __builtin_LINE())
        : file(fileName), line(lineNumber) {}
    const char* file;
    int line;
};

}  // namespace nk::test

// Until the end of the scope, every failure also shows "file:line: row" for the
// row's own line.
#define NK_TRACE_ROW(row) \
    const ::testing::ScopedTrace nk_row_trace_((row).at.file, (row).at.line, "row")
