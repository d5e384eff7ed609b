#pragma once
// How the trigonometric functions read their argument, internal to eval/: an
// angle written in degrees is computed in degrees, and a whole multiple of a
// right angle written with π is one exactly; every other argument keeps the
// value its text has.
#include <cstdint>
#include <optional>

#include "base/text.h"
#include "eval/model.h"

namespace nk::ev {

// An angle a quarter turn at a time: `quadrant` quarter turns (0 to 3) and
// `degrees` more, from -45 to 45.
struct Turn {
    int quadrant = 0;
    double degrees = 0;
};

// An argument, in a prepared text, written in degrees: a sum of terms, each a
// product whose degree mark (the text 度 and ° become) is multiplied in, with
// only "*" and "/" after it ("30度", "(45+45)度", "2*45度", "30度+60度",
// "45度*2", "-(90度)"). When the argument is one term that ends in its mark, the
// angle in degrees is the value of `factor`, read in place (nested calls copy
// nothing); otherwise it is the value of the text that `text` is given, the
// argument with its marks as "(1)". Its sign is turned when `negative`.
struct InDegrees {
    enum Kind : std::uint8_t { None, Factor, Text } kind = None;
    bool negative = false;
    bool zero = false;        // the factor is an empty operand: "*度"
    bool operations = false;  // the mark is joined by a sign or a product
    View factor{};
};
InDegrees inDegrees(View argument, nk::Text* text = nullptr);

// The quarter turns of an argument text that is a whole multiple of a
// right angle written with π: a product or quotient of π (once, not divided by)
// and plain numbers ("π", "2π", "π/2", "-π*3/2", "(3/2)*PAI"), whose value x
// the evaluator gave. Nothing for any other text, so no number that is typed
// changes its value.
std::optional<Turn> piQuarters(TextView argument, double x);

Turn turnOfDegrees(double degrees);

// The values at a turn; the poles give infinity.
double sinOf(const Turn& a);
double cosOf(const Turn& a);
double tanOf(const Turn& a);
double cotOf(const Turn& a);

}  // namespace nk::ev
