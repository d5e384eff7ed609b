#pragma once
// Runs command text the way a window does and picks the error numbers out of
// the report, for the command tests.
#include <string>
#include <vector>

#include "eval/numbers.h"
#include "interp/engine.h"
#include "tests/support/fake_platform.h"

namespace nk::test {

// The numbers of "エラー番号 N：" lines, in the order raised.
inline std::vector<int> errorNumbers(const Text& report) {
    std::vector<int> out;
    const Text tag = u"エラー番号";
    for (std::size_t p = report.find(tag); p != Text::npos; p = report.find(tag, p + 1)) {
        const std::size_t b = p + tag.size();
        const std::size_t e = report.find(u'：', b);
        if (e == Text::npos) break;
        out.push_back(static_cast<int>(leadingValue(TextView(report).substr(b, e - b))));
    }
    return out;
}

struct Outcome {
    Text result;
    Text report;
    std::vector<int> errors;
};

inline Outcome runText(Engine& e, const Text& text) {
    Outcome o;
    o.result = e.strNkaloMain(text, o.report);
    o.errors = errorNumbers(o.report);
    return o;
}

// Readable failure output for UTF-16 texts.
inline std::string show(const Text& t) {
    return toUtf8(t);
}

}  // namespace nk::test
