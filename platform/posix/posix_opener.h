#pragma once
// Starting the desktop's opener (xdg-open) on a document, detached.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace nk::posix {

// An opener started and watched for its grace period by a process of its own,
// whose word comes through a pipe: the caller may wait for it, or watch the
// pipe from its event loop and go on meanwhile.
struct OpenerWatch {
    pid_t watcher = -1;
    int verdict = -1;  // the pipe's end to read: one byte once the grace period is over
};

// A grace period without end: the opener is watched until it ends, so a
// failure however late (a browser that starts slowly, then exits with an error)
// is a failure to open. For callers that watch from an event loop.
inline constexpr std::chrono::milliseconds kUntilItEnds = std::chrono::milliseconds::max();

// Starts `program path` detached, through exec and never a shell; nothing when
// the path does not exist or the program is not there or cannot be started.
std::optional<OpenerWatch> startOpener(const std::string& program, const std::string& path,
                                       std::chrono::milliseconds grace);
// The opener's fate, waiting for it if it has not come yet: false when it failed
// within the grace period, true when it succeeded or was still running then.
// Closes the pipe and reaps the watcher.
bool openerVerdict(const OpenerWatch& watch);

// startOpener and its verdict at once.
bool openWith(const std::string& program, const std::string& path,
              std::chrono::milliseconds grace = std::chrono::milliseconds(1000));

}  // namespace nk::posix
