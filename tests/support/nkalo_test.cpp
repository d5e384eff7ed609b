/*
 * Collects the error numbers from a report in the order they appear, so tests can compare numbers
 * instead of wording.
 */
#include "tests/support/nkalo_test.h"

namespace nk::test {

std::vector<int> errorNumbers(const Text& errText) {
    std::vector<int> out;
    const Text tag = u"エラー番号";
    for (auto p = errText.find(tag); p != Text::npos; p = errText.find(tag, p + 1)) {
        std::size_t i = p + tag.size();
        const bool neg = i < errText.size() && errText[i] == u'-';
        // One character is skipped, minus or not: "-5" after the tag gives -5, " 5" gives 5.
        ++i;  // the sign position
        int n = 0;
        while (i < errText.size() && errText[i] >= u'0' && errText[i] <= u'9')
            n = n * 10 + (errText[i++] - u'0');
        out.push_back(neg ? -n : n);
    }
    return out;
}

}  // namespace nk::test
