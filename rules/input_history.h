#pragma once
// The input line's history: Up and Down walk through the expressions entered so
// far, newest first, as a console's line editor does. A recalled expression is
// edited in place (the edit is kept while the user walks on, until the next
// entry), and Down past the newest gives back what was being typed.
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "base/limits.h"
#include "base/text.h"

namespace nk::ui {

class InputHistory {
  public:
    explicit InputHistory(std::size_t capacity = kInputHistoryEntries,
                          std::size_t characters = kInputHistoryCharacters)
        : capacity_(capacity), characters_(characters) {}

    // An expression was entered: it becomes the newest (unless it repeats the
    // newest; the oldest go when there are too many or they hold too much), and
    // the walk starts again from what is typed next.
    void record(const Text& entered);
    // Up with `shown` in the line: the next older text, or nothing at the oldest.
    std::optional<Text> older(const Text& shown);
    // Down: the next newer text (past the newest, what was being typed), or
    // nothing when the line already shows that.
    std::optional<Text> newer(const Text& shown);
    // The line was cleared by the user: the walk and its edits are dropped.
    void restart();

    std::size_t size() const { return entries_.size(); }
    const std::vector<Text>& entries() const { return entries_; }

  private:
    Text& slot(std::size_t at);
    void keep(const Text& shown);

    std::size_t capacity_, characters_;
    std::vector<Text> entries_;  // oldest first
    std::size_t held_ = 0;       // their characters
    std::size_t at_ = 0;         // entries_.size() while nothing is recalled
    Text draft_;                 // what was typed before the first Up
    std::map<std::size_t, Text> edits_;
};

}  // namespace nk::ui
