#include "rules/input_history.h"

namespace nk::ui {

void InputHistory::record(const Text& entered) {
    if (capacity_ > 0 && (entries_.empty() || entries_.back() != entered)) {
        entries_.push_back(entered);
        held_ += entered.size();
        // The newest stays, however long it is.
        std::size_t drop = 0;
        while (entries_.size() - drop > 1 &&
               (entries_.size() - drop > capacity_ || held_ > characters_))
            held_ -= entries_[drop++].size();
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    restart();
}

void InputHistory::restart() {
    at_ = entries_.size();
    draft_.clear();
    edits_.clear();
}

// What the line shows at a place of the walk: the draft past the newest, an
// entry's edit once the user changed it.
Text& InputHistory::slot(std::size_t at) {
    if (at == entries_.size()) return draft_;
    const auto edit = edits_.find(at);
    if (edit != edits_.end()) return edit->second;
    return entries_[at];
}

// The line's text where the walk is leaves: the draft, or an entry's edit (an
// edit undone by hand is no edit).
void InputHistory::keep(const Text& shown) {
    if (at_ == entries_.size())
        draft_ = shown;
    else if (shown == entries_[at_])
        edits_.erase(at_);
    else
        edits_[at_] = shown;
}

std::optional<Text> InputHistory::older(const Text& shown) {
    if (at_ == 0) return std::nullopt;
    keep(shown);
    --at_;
    return slot(at_);
}

std::optional<Text> InputHistory::newer(const Text& shown) {
    if (at_ >= entries_.size()) return std::nullopt;
    keep(shown);
    ++at_;
    return slot(at_);
}

}  // namespace nk::ui
