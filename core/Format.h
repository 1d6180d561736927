// Composite formatting of the game's texts: "{0}", "{1,6}", "{0:00#}", "{0:##0.00}", "{0:N2}".
// Placeholders are numbered; a placeholder may carry an alignment and a numeric format (standard
// letters D, F, N, P, E, G, X, C, R, or a custom picture of 0 # . , % ‰ E0 'lit' \c and ; sections).
// Numbers use '.' for decimals and ',' for groups; negative currency is bracketed ("(\u00a4n)").
// Custom pictures read 15 significant digits of a double (7 of a float); an exact half rounds away
// from zero; a negative value that rounds to zero shows no sign (a ';' picture then takes its zero
// section, or else its first one). A malformed format logs an error and keeps the offending
// placeholder as written, so a broken text never loses the rest of the line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// One argument of a composite format: an integer, a floating-point number or a text.
class FormatArg {
public:
    enum class Kind : uint8_t { Int, Double, Text };

    FormatArg(int v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Int), i_(static_cast<int64_t>(v)) {}
    FormatArg(float v) : kind_(Kind::Double), d_(v), isFloat_(true) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}

    Kind kind() const { return kind_; }
    int64_t intValue() const { return i_; }
    double doubleValue() const { return d_; }
    /// True when the value came from a 32-bit float: pictures read 7 significant digits of it, and
    /// the plain "{0}" text writes the shortest digits that read back as the same float.
    bool isFloat() const { return isFloat_; }
    std::string_view text() const { return s_; }

private:
    Kind kind_;
    int64_t i_ = 0;
    double d_ = 0.0;
    bool isFloat_ = false;
    std::string_view s_;
};

/// Fills the numbered placeholders of `format` with `args`.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

template <class... A> std::string Format(std::string_view format, const A&... args) {
    return Format(format, std::initializer_list<FormatArg>{FormatArg(args)...});
}

/// The same into `out` (cleared first), reusing its storage: per-frame texts allocate nothing.
/// `out` must not hold the format or a text argument.
void FormatTo(std::string& out, std::string_view format, std::initializer_list<FormatArg> args);

template <class... A> void FormatTo(std::string& out, std::string_view format, const A&... args) {
    FormatTo(out, format, std::initializer_list<FormatArg>{FormatArg(args)...});
}

/// Formats one number with a numeric format ("", "00#", "##0.00", "N0", "P1", ...).
std::string FormatNumber(const FormatArg& value, std::string_view numericFormat);
