/*
 * Runs a function to its end on a new thread with a chosen stack size, for code whose behaviour
 * depends on stack depth.
 */
#include "tests/support/stack_thread.h"

#include <pthread.h>

#include <stdexcept>

namespace nk::test {

namespace {
void* trampoline(void* arg) {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
}
}  // namespace

void runOnStack(std::size_t stackBytes, const std::function<void()>& body) {
    // std::thread cannot choose its stack size.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    if (pthread_attr_setstacksize(&attr, stackBytes) != 0) {
        pthread_attr_destroy(&attr);
        throw std::runtime_error("stack size refused");
    }
    pthread_t thread;
    const int rc =
        pthread_create(&thread, &attr, trampoline, const_cast<std::function<void()>*>(&body));
    pthread_attr_destroy(&attr);
    // pthread_create returns its error code, so errno is not consulted.
    if (rc != 0) throw std::runtime_error("thread not started");
    // The thread holds only a pointer to body, so the caller must wait here until it has finished.
    pthread_join(thread, nullptr);
}

}  // namespace nk::test
