#include "tests/support/stack_thread.h"

namespace nk::test {

// WebAssembly without threads runs the body on the one stack, which the build
// makes larger than the small threads of the native tests.
void runOnStack(std::size_t, const std::function<void()>& body) { body(); }

}  // namespace nk::test
