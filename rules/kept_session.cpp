/*
 * Turns the calculator's answers and input history into one text and back. The writer emits the
 * header, the answer count and answers, the selection, then the history count and lines; the
 * reader must take the pieces in that same order, so a change to one side needs the same change to
 * the other. A parsed state reaches the calculator only through restoreKept, once the whole text
 * has been accepted.
 */
#include "rules/kept_session.h"

#include <charconv>
#include <string>

namespace nk::ui {

namespace {

// The first line names the format; a later one is read by its own version.
constexpr char16_t kHeader[] = u"pokoran-kept 1\n";

// Gives tag, decimal digits and a colon: tag S with 3 becomes "S3:".
void put(Text& out, char16_t tag, std::size_t n) {
    out += tag;
    for (const char c : std::to_string(n)) out += static_cast<char16_t>(c);
    out += u':';
}
// "ab" becomes "T2:ab" and an empty entry "T0:". Since the length marks the end, colons or digits
// inside an entry need no escaping.
void putText(Text& out, const Text& t) {
    put(out, u'T', t.size());
    out += t;
}

// Reads what put wrote, in order; any slip makes the whole text unreadable.
class Reader {
  public:
    explicit Reader(TextView t) : t_(t) {}
    std::optional<std::size_t> number(char16_t tag) {
        if (at_ >= t_.size() || t_[at_] != tag) return std::nullopt;
        std::size_t n = 0, i = at_ + 1;
        const std::size_t first = i;
        // Takes at most 12 digits; a 13th then stands where the colon must be, and the number is
        // refused.
        for (; i < t_.size() && t_[i] >= u'0' && t_[i] <= u'9' && i - first < 12; ++i)
            n = n * 10 + static_cast<std::size_t>(t_[i] - u'0');
        if (i == first || i >= t_.size() || t_[i] != u':') return std::nullopt;
        at_ = i + 1;
        return n;
    }
    std::optional<Text> text() {
        const auto n = number(u'T');
        // Compared with what is left instead of adding to at_, so a huge length cannot wrap round
        // and pass.
        if (!n || *n > t_.size() - at_) return std::nullopt;
        Text out(t_.substr(at_, *n));
        at_ += *n;
        return out;
    }
    // A count of pieces that the rest of the text could hold at all.
    std::optional<std::size_t> count(char16_t tag) {
        // The shortest piece, "T0:", takes three characters: 7 characters left can hold 2 pieces,
        // so a count of 3 is refused before any is read.
        const auto n = number(tag);
        if (!n || *n > (t_.size() - at_) / 3) return std::nullopt;
        return n;
    }
    bool end() const { return at_ == t_.size(); }

  private:
    TextView t_;
    // Stays at or below t_.size(), which the subtractions above rely on.
    std::size_t at_ = 0;
};

}  // namespace

KeptSession keptSession(const std::deque<Text>& windowEntries,
                        std::optional<std::size_t> windowSelected, const CalculatorSession& s) {
    KeptSession k;
    // While the session holds answers, both window arguments are ignored.
    if (s.holding())
        k.answers = s.kept();
    else
        k.answers = {{windowEntries.begin(), windowEntries.end()}, windowSelected};
    k.history = s.history.entries();
    return k;
}

Text writeKept(const KeptSession& kept) {
    Text out = kHeader;
    put(out, u'A', kept.answers.entries.size());
    for (const Text& e : kept.answers.entries) putText(out, e);
    // The selected entry's number plus one; 0 for none.
    put(out, u'S', kept.answers.selected ? *kept.answers.selected + 1 : 0);
    put(out, u'H', kept.history.size());
    for (const Text& h : kept.history) putText(out, h);
    return out;
}

std::optional<KeptSession> readKept(TextView text) {
    const TextView header = kHeader;
    if (!text.starts_with(header)) return std::nullopt;
    Reader r(text.substr(header.size()));
    KeptSession k;
    const auto entries = r.count(u'A');
    if (!entries) return std::nullopt;
    for (std::size_t i = 0; i < *entries; ++i) {
        auto e = r.text();
        if (!e) return std::nullopt;
        k.answers.entries.push_back(std::move(*e));
    }
    const auto selected = r.number(u'S');
    // Equal to the size is valid because of the plus one: with 3 entries, 3 selects index 2 and 4
    // is refused.
    if (!selected || *selected > k.answers.entries.size()) return std::nullopt;
    if (*selected) k.answers.selected = *selected - 1;
    const auto history = r.count(u'H');
    if (!history) return std::nullopt;
    for (std::size_t i = 0; i < *history; ++i) {
        auto h = r.text();
        if (!h) return std::nullopt;
        k.history.push_back(std::move(*h));
    }
    if (!r.end()) return std::nullopt;
    return k;
}

void restoreKept(KeptSession kept, CalculatorSession& s) {
    std::vector<Text>& entries = kept.answers.entries;
    if (entries.size() > kMaxAnswers) {
        const std::size_t drop = entries.size() - kMaxAnswers;
        // The oldest entries stand in front. The selection moves down with the rest: with 2
        // dropped, index 5 becomes 3, while index 1 is gone and leaves none selected.
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(drop));
        if (kept.answers.selected)
            kept.answers.selected = *kept.answers.selected >= drop
                                        ? std::optional(*kept.answers.selected - drop)
                                        : std::nullopt;
    }
    s.keep(std::move(kept.answers));
    for (const Text& h : kept.history) s.history.record(h);
}

}  // namespace nk::ui
