#pragma once
// Runs a function to its end on a thread of its own with a stack of the given
// size, as a program with small threads would call the engine.
#include <cstddef>
#include <functional>

namespace nk::test {

inline constexpr std::size_t kSmallStack = std::size_t{1} << 20;  // 1 MiB

void runOnStack(std::size_t stackBytes, const std::function<void()>& body);

}  // namespace nk::test
