// Decimal numbers read from text alike on every standard library: std::from_chars where the
// library has it for floating point, and otherwise (the libc++ of a phone toolchain) strtod,
// held to the same rules: no leading space or '+', no hexadecimal, the end of the number
// returned, errc::result_out_of_range for values beyond the type.
#pragma once

#include <charconv>

namespace numbertext {

std::from_chars_result FromChars(const char* first, const char* last, double& out);
std::from_chars_result FromChars(const char* first, const char* last, float& out);

}  // namespace numbertext
