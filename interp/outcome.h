#pragma once
// How a run ends, as its callers see it.
#include <algorithm>
#include <vector>

#include "base/text.h"

namespace nk {

// What a failed run leaves, whatever it ran.
struct RunFailure {
    bool failed = false;      // an error was raised: show the report
    Text report;              // "    [date time]" CR LF and the messages, when it failed
    std::vector<int> errors;  // the numbers of the errors raised, in order

    bool raised(int number) const {
        return std::find(errors.begin(), errors.end(), number) != errors.end();
    }
};

struct RunResult : RunFailure {
    Text text;  // the result; "" when the run failed
};

// An expression evaluated as a run of its own.
struct Evaluation : RunFailure {
    double value = 0;  // what the evaluator gave, 0 as a rule after an error
};

}  // namespace nk
