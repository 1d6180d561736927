/*
 * Reads a decimal number from a character range that need not be null-terminated. Both overloads
 * go straight to std::from_chars where it is available and otherwise share one template built on
 * strtof and strtod, which filters their input and translates their errors.
 */
#include "platform/engine/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace numbertext {

namespace {

#if !defined(__cpp_lib_to_chars)
// The game never changes the C locale, so strtod reads "." as the decimal point.
template <class T> std::from_chars_result Fallback(const char* first, const char* last, T& out) {
    std::from_chars_result fail{first, std::errc::invalid_argument};
    if (first == last) return fail;
    const char c = *first;
    // strtod would skip leading spaces and accept '+', so the first character is checked here; i
    // and n let infinity and NaN through.
    if (!(c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'i' || c == 'I' || c == 'n' || c == 'N')) return fail;
    const size_t size = static_cast<size_t>(last - first);
    char small[128];
    std::string large;
    const char* text = small;
    // strtod needs a terminator, so the text is copied: up to 127 characters on the stack, longer
    // text on the heap.
    if (size < sizeof small) {
        std::memcpy(small, first, size);
        small[size] = '\0';
    } else {
        large.assign(first, size);
        text = large.c_str();
    }
    // Hexadecimal is not a decimal number: read only the "0" before the "x".
    const char* digits = text + (text[0] == '-' ? 1 : 0);
    // "0x1F" yields 0 and stops at the "x".
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        out = text[0] == '-' ? T(-0.0) : T(0);
        return {first + (digits - text) + 1, std::errc()};
    }
    char* end = nullptr;
    errno = 0;
    const T v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, &end)) : static_cast<T>(std::strtod(text, &end));
    if (end == text) return fail;
    const char* stop = first + (end - text);
    // ERANGE may also be set for tiny values that are still representable, so just infinity and
    // zero count as out of range.
    if (errno == ERANGE && (std::isinf(v) || v == T(0))) return {stop, std::errc::result_out_of_range};
    out = v;
    return {stop, std::errc()};
}
#endif

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, double& out) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, out, std::chars_format::general);
#else
    return Fallback(first, last, out);
#endif
}

std::from_chars_result FromChars(const char* first, const char* last, float& out) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, out, std::chars_format::general);
#else
    return Fallback(first, last, out);
#endif
}

}  // namespace numbertext
