#pragma once
// Number-format patterns for CAL's "CalFormat": digit placeholders "0" and "#",
// "." and "," (grouping; before the point, scaling by 1000), "%", "E+"/"E-"
// exponents, literal text ("quoted", \x or any other character) and up to three
// sections "positive;negative;zero". Independent of the process locale.
#include <memory>

#include "base/text.h"
#include "interp/engine.h"

namespace nk {

// plan, when given, keeps the parsed pattern for the next call with the same one.
Text formatPattern(double value, const Text& pattern,
                   std::shared_ptr<const FormatPlan>* plan = nullptr);

}  // namespace nk
