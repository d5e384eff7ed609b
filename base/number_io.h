#pragma once
// Decimal texts of doubles, read and written by one library in every build
// (fast_float reads, {fmt} writes): correctly rounded, ASCII, no locale.
#include <cstddef>

namespace nk {

// Room for any double these write.
inline constexpr std::size_t kNumberRoom = 400;

// The value of the ASCII decimal [b, e): digits, at most one point, and an
// optional exponent "e[-]digits", which the callers have checked. A value beyond
// the doubles reads as infinity, one below the smallest as 0.
void readDecimal(const char* b, const char* e, double& v);
// x as [-]d.ddd...e±XX with `decimals` digits after the point (0 to 40; at
// least two exponent digits); the end of what was written into out, which has
// room for kNumberRoom characters.
char* writeScientific(double x, int decimals, char* out);
// x as [-]ddd.ddd with `decimals` digits after the point (0 to 40); the end.
char* writeFixed(double x, int decimals, char* out);

}  // namespace nk
