#pragma once
// The desktop's opener started detached and watched from the event loop: the
// window goes on painting and answering while the opener decides, and a
// failure within the grace period is told when it comes.
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>

class QSocketNotifier;

namespace nk::qt {

class OpenerWatches {
  public:
    explicit OpenerWatches(std::chrono::milliseconds grace);
    ~OpenerWatches();
    OpenerWatches(const OpenerWatches&) = delete;
    OpenerWatches& operator=(const OpenerWatches&) = delete;

    // Starts `program path`; false when nothing was started (no such path, no
    // such program). `failed` runs from the event loop if the opener fails
    // within the grace period.
    bool start(const std::string& program, const std::string& path, std::function<void()> failed);
    // Openers still watched: their grace period (posix_opener.h) is not over.
    int watching() const { return static_cast<int>(watches_.size()); }

  private:
    struct Watch;
    std::chrono::milliseconds grace_;
    std::list<std::unique_ptr<Watch>> watches_;
};

}  // namespace nk::qt
