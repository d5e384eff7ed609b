#pragma once
// What one run may still spend: the counters behind the limits of a run, in one
// place, set back by the run's entry (Engine::run and its siblings) and nowhere
// else, so no caller can carry one run's spending into the next.
#include <cstddef>
#include <cstdint>

#include "base/limits.h"

namespace nk {

class RunBudget {
  public:
    explicit RunBudget(const Limits& limits)
        : runResults_(limits.runResults),
          runFilesHeld_(limits.runFilesHeld),
          stackBytes_(limits.stackBytes) {}
    RunBudget(const RunBudget&) = delete;
    RunBudget& operator=(const RunBudget&) = delete;

    // A run's start. The nesting is left alone: it is 0 between runs and counts
    // itself back.
    void reset() {
        results_ = 0;
        scansHold_ = 0;
        filesHold_ = 0;
    }

    // Characters handed on to be read (see Limits::runResults); false once the
    // run is past its bound.
    bool charge(std::size_t characters) {
        results_ += characters;
        return results_ <= runResults_;
    }

    // Characters the results of the scans now running, outside the innermost,
    // hold; a scan sets it while its commands run and puts it back after.
    std::size_t scansHold() const { return scansHold_; }
    class ScanHold {
      public:
        explicit ScanHold(RunBudget& b) : b_(b), outside_(b.scansHold_) {}
        ~ScanHold() { b_.scansHold_ = outside_; }
        ScanHold(const ScanHold&) = delete;
        ScanHold& operator=(const ScanHold&) = delete;
        // What the scans around this one hold.
        std::size_t outside() const { return outside_; }
        void gathered(std::size_t characters) { b_.scansHold_ = outside_ + characters; }

      private:
        RunBudget& b_;
        std::size_t outside_;
    };

    // The characters of the files that the RUN commands now running hold; a
    // file's hold lasts while it runs. false (and no hold) past the bound.
    bool holdFile(std::size_t characters) {
        if (filesHold_ + characters > runFilesHeld_) return false;
        filesHold_ += characters;
        return true;
    }
    void releaseFile(std::size_t characters) { filesHold_ -= characters; }
    std::size_t filesHeld() const { return filesHold_; }

    // Nesting of scans and evaluations shares one counter, and every level also
    // measures the stack spent since the outermost one began.
    int depth() const { return depth_; }
    class Nest {
      public:
        explicit Nest(RunBudget& b) : b_(b) {
            if (b_.depth_++ == 0) b_.stackBase_ = here();
        }
        ~Nest() { --b_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
        int level() const { return b_.depth_; }
        // Beyond maxLevel levels, or beyond the stack budget.
        bool tooDeep(int maxLevel) const {
            if (b_.depth_ > maxLevel) return true;
            const std::uintptr_t now = here();
            const std::uintptr_t spent =
                now < b_.stackBase_ ? b_.stackBase_ - now : now - b_.stackBase_;
            return spent > b_.stackBytes_;
        }

      private:
        static std::uintptr_t here() {
            return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        }
        RunBudget& b_;
    };

  private:
    // The limits it checks, kept here: the checks run at every level of every
    // evaluation.
    const std::size_t runResults_, runFilesHeld_;
    const std::uintptr_t stackBytes_;
    std::size_t results_ = 0;
    std::size_t scansHold_ = 0;
    std::size_t filesHold_ = 0;
    int depth_ = 0;
    std::uintptr_t stackBase_ = 0;
};

}  // namespace nk
