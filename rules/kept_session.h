#pragma once
// What the calculator keeps from one visit to the next (the page keeps it in
// the browser's storage, as the desktop's console keeps its history file): the
// answer list with its selected entry, and the input line's history. One text
// holds it, every character of the entries as it is (line breaks, NUL, lone
// surrogates): each piece is written with its length in front.
#include <deque>
#include <optional>
#include <vector>

#include "base/text.h"
#include "rules/calculator.h"

namespace nk::ui {

struct KeptSession {
    KeptAnswers answers;
    std::vector<Text> history;  // oldest first
};

// What the calculator holds now: the window's answers while it is open, what it
// left for the next window while the graph window is up, and the history.
KeptSession keptSession(const std::deque<Text>& windowEntries,
                        std::optional<std::size_t> windowSelected, const CalculatorSession& s);

Text writeKept(const KeptSession& kept);
// Nothing for a text that is not one writeKept wrote (another version's, or
// one cut short): the page then starts empty, as on a first visit.
std::optional<KeptSession> readKept(TextView text);

// The kept session into the calculator: the answers for the next window to
// load (the newest kMaxAnswers of them), the history as if entered again in
// order, within its own limits.
void restoreKept(KeptSession kept, CalculatorSession& s);

}  // namespace nk::ui
