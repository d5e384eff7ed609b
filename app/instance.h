#pragma once
// Which of the programs running on this desktop this one is: the first free
// number, held by a lock file in the user's runtime folder for as long as the
// program runs (a program that ended, however, frees its number).
#include <QLockFile>
#include <memory>

namespace nk::app {

class Instance {
  public:
    Instance();
    // 0 for the first program, 1 for a second one started while the first runs, …
    int number() const { return number_; }

  private:
    std::unique_ptr<QLockFile> lock_;
    int number_ = 0;
};

}  // namespace nk::app
