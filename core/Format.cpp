// Composite formatting: placeholder parsing, standard numeric formats and custom pictures.
#include "core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/engine/Log.h"

namespace {

// A number as decimal digits: value = 0.digits x 10^scale; digits has no leading or trailing zeros
// and is empty for zero.
struct Digits {
    // 1234.5 is "12345" with scale 4, 0.05 is "5" with scale -1, and 1200 is "12" with scale 4.
    std::string digits;
    int scale = 0;
    // May be set while the number is zero, for -0.0 or after rounding, so code that prints a sign
    // has to check IsZero() too.
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
};

// Restores the rule that digits neither start nor end with zero, without changing the value:
// "00120" with scale 3 becomes "12" with scale 1, both 1.2. Trailing zeros need no change of
// scale, because the scale counts from the front.
void Trim(Digits& n) {
    size_t first = n.digits.find_first_not_of('0');
    if (first == std::string::npos) { n.digits.clear(); n.scale = 0; return; }
    n.scale -= static_cast<int>(first);
    n.digits.erase(0, first);
    n.digits.erase(n.digits.find_last_not_of('0') + 1);
}

Digits FromInt(int64_t v) {
    Digits n;
    n.negative = v < 0;
    // Negated as unsigned, since the magnitude of INT64_MIN does not fit in int64_t.
    uint64_t u = n.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    n.digits = std::to_string(u);
    n.scale = static_cast<int>(n.digits.size());
    Trim(n);
    return n;
}

// `precision` significant digits of a finite double, rounded by the C library.
Digits FromDouble(double v, int precision) {
    Digits n;
    n.negative = std::signbit(v);
    double a = std::fabs(v);
    if (a == 0.0) return n;
    char buf[64];
    // The e format prints one digit before the point, so `precision` significant digits need
    // precision - 1 after it.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, a);
    const char* p = buf;
    // Collects the digits and passes over the decimal separator, whichever character the C locale
    // uses for it.
    while (*p && *p != 'e') {
        if (*p >= '0' && *p <= '9') n.digits.push_back(*p);
        ++p;
    }
    int exp = (*p == 'e') ? std::atoi(p + 1) : 0;
    // The text reads d.ddd x 10^exp while Digits wants 0.dddd x 10^scale, one place further:
    // 1.2345e+03 gets scale 4.
    n.scale = exp + 1;
    Trim(n);
    return n;
}

// Shortest digits that read back as the same value.
Digits FromDoubleShortest(double v, bool isFloat) {
    Digits n;
    n.negative = std::signbit(v);
    double a = std::fabs(v);
    if (a == 0.0) return n;
    char buf[64];
    // A float has to be shortened as a float: 0.1f gives "1", whereas its value widened to double
    // would need many more digits. to_chars writes no terminator, so one is added for the loop and
    // atoi below.
    auto res = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(a), std::chars_format::scientific)
                       : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    *res.ptr = '\0';
    const char* p = buf;
    while (*p && *p != 'e') {
        if (*p >= '0' && *p <= '9') n.digits.push_back(*p);
        ++p;
    }
    int exp = (*p == 'e') ? std::atoi(p + 1) : 0;
    n.scale = exp + 1;
    Trim(n);
    return n;
}

// Rounds half away from zero, keeping `decimals` digits after the decimal point.
void RoundTo(Digits& n, int decimals) {
    if (n.IsZero()) return;
    // Number of stored digits that survive: 123.456 has scale 3, so two decimals keep 5. A
    // negative count means the value is less than a tenth of the last place and becomes zero. A
    // count of 0 still has to look at the first digit: 0.005 at two decimals rounds up to 0.01.
    int keep = n.scale + decimals;
    if (keep < 0) { n.digits.clear(); n.scale = 0; return; }
    // Nothing to cut; missing places are filled with zeros when the number is printed.
    if (keep >= static_cast<int>(n.digits.size())) return;
    bool up = n.digits[keep] >= '5';
    n.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        // Carries through nines. 9.99 at one decimal keeps "99", which turns into "00"; the carry
        // then goes in front as a new digit and the scale grows by one, giving 10.
        while (i >= 0 && n.digits[i] == '9') { n.digits[i] = '0'; --i; }
        if (i >= 0) ++n.digits[i];
        else { n.digits.insert(n.digits.begin(), '1'); ++n.scale; }
    }
    Trim(n);
}

// Integer digits of a rounded number ("" when below 1).
std::string IntegerPart(const Digits& n) {
    std::string s;
    // Places beyond the stored digits are zeros the number implies: "12" with scale 4 prints
    // "1200". A scale of 0 or less gives the empty string.
    for (int i = 0; i < n.scale; ++i) s.push_back(i < static_cast<int>(n.digits.size()) ? n.digits[i] : '0');
    return s;
}

// `count` digits after the decimal point, zero padded.
std::string FractionPart(const Digits& n, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        // Negative for the zeros between the point and the first digit: 0.05 has scale -1, so its
        // first decimal is '0' and its second is '5'.
        int idx = n.scale + i;
        s.push_back(idx >= 0 && idx < static_cast<int>(n.digits.size()) ? n.digits[idx] : '0');
    }
    return s;
}

std::string Grouped(const std::string& intDigits) {
    std::string out;
    size_t len = intDigits.size();
    for (size_t i = 0; i < len; ++i) {
        out.push_back(intDigits[i]);
        // Counting what is left to the right puts the commas at the correct places without knowing
        // the length of the first group: "1234567" becomes "1,234,567".
        size_t remaining = len - 1 - i;
        if (remaining > 0 && remaining % 3 == 0) out.push_back(',');
    }
    return out;
}

// Expects a number already rounded to `decimals`, because FractionPart cuts and does not round.
// The sign is left to the caller, which places it differently for currency.
std::string Fixed(const Digits& n, int decimals, bool group) {
    std::string ip = IntegerPart(n);
    if (ip.empty()) ip = "0";
    std::string out = group ? Grouped(ip) : ip;
    if (decimals > 0) {
        out.push_back('.');
        out += FractionPart(n, decimals);
    }
    return out;
}

// A minus is written whenever the exponent is negative; `forcePlus` affects the others. 5 with
// three digits and a forced plus gives "+005", -7 with two digits gives "-07".
std::string Exponent(int exp, int minDigits, bool forcePlus) {
    std::string out;
    if (exp < 0) out.push_back('-');
    else if (forcePlus) out.push_back('+');
    std::string d = std::to_string(exp < 0 ? -exp : exp);
    while (static_cast<int>(d.size()) < minDigits) d.insert(d.begin(), '0');
    return out + d;
}

// Digits in the style of a plain number: fixed for moderate exponents, else d.dddE+XX.
std::string General(const Digits& n, int precision, char expLetter = 'E') {
    if (n.IsZero()) return "0";
    int exp = n.scale - 1;
    std::string out;
    if (n.negative) out.push_back('-');
    // 0.0001 has exponent -4 and stays fixed, 0.00001 has -5 and prints as 1E-05. At the upper end
    // the number switches once it has more integer digits than `precision`.
    if (exp > -5 && exp < precision) {
        // Just enough decimals to show the stored digits. For 1200, stored as "12" with scale 4,
        // the difference is negative and is raised to 0.
        int decimals = std::max(0, static_cast<int>(n.digits.size()) - n.scale);
        out += Fixed(n, decimals, false);
    } else {
        out.push_back(n.digits[0]);
        if (n.digits.size() > 1) { out.push_back('.'); out.append(n.digits, 1); }
        out.push_back(expLetter);
        out += Exponent(exp, 2, true);
    }
    return out;
}

std::string DefaultText(const FormatArg& v) {
    if (v.kind() == FormatArg::Kind::Text) return std::string(v.text());
    if (v.kind() == FormatArg::Kind::Int) return std::to_string(v.intValue());
    double d = v.doubleValue();
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
    // Plain numbers switch to E notation from 10^7 (float) or 10^15 (double) on, or from the
    // length of the shortest digits when those are longer.
    Digits n = FromDoubleShortest(d, v.isFloat());
    // The float 10000000 has one significant digit, so the bound is 7 and it prints as 1E+07. The
    // float 16777216 needs eight digits, which raises the bound to 8 and keeps it in plain form.
    return General(n, std::max(static_cast<int>(n.digits.size()), v.isFloat() ? 7 : 15));
}

// Integers are taken exactly and ignore `precision`.
Digits ToDigits(const FormatArg& v, int precision) {
    if (v.kind() == FormatArg::Kind::Int) return FromInt(v.intValue());
    return FromDouble(v.doubleValue(), precision);
}

// ---- Standard formats: a letter with an optional precision ----

bool IsStandard(std::string_view f, char& letter, int& precision) {
    // A letter and at most two digits. Anything else, such as "0.00", is left to the custom
    // pictures.
    if (f.empty() || f.size() > 3) return false;
    char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // -1 stands for "no precision given" and differs from an explicit 0: "F" prints two decimals,
    // "F0" none.
    precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (size_t i = 1; i < f.size(); ++i) {
            if (f[i] < '0' || f[i] > '9') return false;
            precision = precision * 10 + (f[i] - '0');
        }
    }
    letter = c;
    return true;
}

// Returns false, with `out` untouched, when the letter is unknown or needs an integer and the
// value is none; FormatNumber then logs it and falls back to the default text.
bool FormatStandard(const FormatArg& v, char letter, int precision, std::string& out) {
    bool isInt = v.kind() == FormatArg::Kind::Int;
    char up = static_cast<char>(letter >= 'a' ? letter - 32 : letter);
    switch (up) {
    case 'D': {
        if (!isInt) return false;
        Digits n = FromInt(v.intValue());
        std::string ip = IntegerPart(n);
        if (ip.empty()) ip = "0";
        while (static_cast<int>(ip.size()) < precision) ip.insert(ip.begin(), '0');
        out = (n.negative ? "-" : "") + ip;
        return true;
    }
    case 'F': case 'N': case 'P': case 'C': {
        int decimals = precision < 0 ? 2 : precision;
        // 17 significant digits tell all doubles apart, so rounding sees the stored value and not
        // the written one: 2.675 is held as 2.6749999999999998 and prints as 2.67 with F2.
        Digits n = isInt ? FromInt(v.intValue()) : FromDouble(v.doubleValue(), 17);
        if (up == 'P') n.scale += 2;
        RoundTo(n, decimals);
        std::string body = Fixed(n, decimals, up != 'F');
        // Tested after rounding, so -0.001 with F2 prints "0.00" without a minus.
        std::string sign = (n.negative && !n.IsZero()) ? "-" : "";
        if (up == 'P') out = sign + body + " %";
        else if (up == 'C') out = sign.empty() ? "\xC2\xA4" + body : "(\xC2\xA4" + body + ")";  // negative amounts in brackets
        else out = sign + body;
        return true;
    }
    case 'E': {
        int decimals = precision < 0 ? 6 : precision;
        Digits n = isInt ? FromInt(v.intValue()) : FromDouble(v.doubleValue(), 17);
        // Taking the exponent out of the scale leaves a scale of 1, one digit before the point.
        // 1234.5 has scale 4 and gives exponent 3.
        int exp = n.IsZero() ? 0 : n.scale - 1;
        n.scale -= exp;
        RoundTo(n, decimals);
        // Rounding can carry into a second integer digit, as when 9.9999999 becomes 10; the extra
        // place moves to the exponent.
        if (n.scale > 1) { n.scale -= 1; exp += 1; }
        std::string body = Fixed(n, decimals, false);
        out = (n.negative && !n.IsZero() ? "-" : "") + body + (letter == 'e' ? "e" : "E") + Exponent(exp, 3, true);
        return true;
    }
    case 'G': case 'R': {
        // G without a precision, G0 and R at any precision print the shortest text that reads back
        // as the same value.
        if (precision <= 0 || up == 'R') { out = DefaultText(v); return true; }
        Digits n = isInt ? FromInt(v.intValue()) : FromDouble(v.doubleValue(), precision);
        // The decimals may be negative here, which rounds inside the integer part: 123456 with G3
        // has scale 6, rounds at -3 decimals to 123000 and prints as 1.23E+05.
        RoundTo(n, precision - n.scale);  // whole numbers too keep `precision` significant digits
        out = General(n, precision, letter == 'g' ? 'e' : 'E');
        return true;
    }
    case 'X': {
        if (!isInt) return false;
        int64_t i = v.intValue();
        // Values in the 32-bit range use their 32-bit pattern, so -1 prints FFFFFFFF; a value
        // below INT32_MIN prints all 16 digits.
        uint64_t u = (i >= INT32_MIN && i <= INT32_MAX) ? static_cast<uint32_t>(static_cast<int32_t>(i))
                                                         : static_cast<uint64_t>(i);
        char buf[32];
        std::snprintf(buf, sizeof buf, letter == 'x' ? "%llx" : "%llX", static_cast<unsigned long long>(u));
        std::string s = buf;
        while (static_cast<int>(s.size()) < precision) s.insert(s.begin(), '0');
        out = s;
        return true;
    }
    default:
        return false;
    }
}

// ---- Custom pictures ----

struct Token {
    enum Type : uint8_t { Zero, Hash, Point, Comma, Percent, Permille, Exp, Literal } type = Literal;
    std::string_view text;  // Literal: the text (a view into the format); Exp: "E", "e"
    bool expPlus = false;   // Exp: "E+" always prints the sign
    // Exp: the count of zeros after the letter, which is the least number of exponent digits
    // printed.
    int expDigits = 0;
};

// A small fixed list: pictures are short, and formatting allocates nothing on its own.
template <class T, size_t N>
struct SmallList {
    T items[N];
    size_t count = 0;
    // Leaves a full list unchanged and returns false; it is up to the caller to notice.
    bool push_back(const T& t) {
        if (count == N) return false;
        items[count++] = t;
        return true;
    }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T& operator[](size_t i) { return items[i]; }
    const T& operator[](size_t i) const { return items[i]; }
    T& back() { return items[count - 1]; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
};

constexpr size_t kMaxTokens = 64;  // longer pictures are cut (and reported)
using Tokens = SmallList<Token, kMaxTokens>;

// Splits a format into up to three sections at unquoted ';'.
SmallList<std::string_view, 3> Sections(std::string_view f) {
    SmallList<std::string_view, 3> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        // Quotes and backslashes are followed here just as in Tokenize, so a ';' inside quotes or
        // after a backslash stays in its section.
        if (quote) { if (c == quote) quote = 0; continue; }
        if (c == '\\') { ++i; continue; }
        if (c == '\'' || c == '"') { quote = c; continue; }
        // After two splits the third section takes the remainder, further semicolons included. The
        // last push always happens, so even an empty format yields one section.
        if (c == ';' && out.size() < 2) { out.push_back(f.substr(start, i - start)); start = i + 1; }
    }
    out.push_back(f.substr(start));
    return out;
}

// Turns one section into tokens. Characters with no special meaning become literals one byte at a
// time; a multi-byte UTF-8 character still comes out whole, because Render writes the tokens in
// order.
void Tokenize(std::string_view f, Tokens& toks) {
    bool cut = false;
    // A full list only sets the flag, so a long picture is logged once at the end and not for each
    // lost token.
    auto add = [&](Token t) { cut |= !toks.push_back(t); };
    auto literal = [&](std::string_view v) {
        Token t;
        t.type = Token::Literal;
        t.text = v;
        add(t);
    };
    auto simple = [&](Token::Type type) {
        Token t;
        t.type = type;
        add(t);
    };
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '0') simple(Token::Zero);
        else if (c == '#') simple(Token::Hash);
        else if (c == '.') simple(Token::Point);
        else if (c == ',') simple(Token::Comma);
        else if (c == '%') simple(Token::Percent);
        else if (f.substr(i, 3) == "\xE2\x80\xB0") { simple(Token::Permille); i += 2; }
        else if (c == '\\') { if (i + 1 < f.size()) { literal(f.substr(i + 1, 1)); ++i; } }
        else if (c == '\'' || c == '"') {
            size_t end = f.find(c, i + 1);
            // An unclosed quote runs to the end of the section.
            if (end == std::string_view::npos) end = f.size();
            literal(f.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == 'E' || c == 'e') {
            // The letter is an exponent only if at least one '0' follows, with an optional sign
            // between. Otherwise it prints as itself, and the loop reads the sign as the next
            // character.
            size_t j = i + 1;
            bool plus = false;
            if (j < f.size() && (f[j] == '+' || f[j] == '-')) { plus = f[j] == '+'; ++j; }
            int zeros = 0;
            while (j < f.size() && f[j] == '0') { ++zeros; ++j; }
            if (zeros > 0) {
                Token t;
                t.type = Token::Exp;
                t.text = f.substr(i, 1);
                t.expPlus = plus;
                t.expDigits = zeros;
                add(t);
                // The loop's own ++i then steps onto the first character after the zeros.
                i = j - 1;
            } else {
                literal(f.substr(i, 1));
            }
        } else {
            literal(f.substr(i, 1));
        }
    }
    if (cut) Log::Error("Format: the picture \"" + std::string(f) + "\" is too long; only its start is used");
}

struct Picture {
    // The literal texts point into the format string, so a Picture must not outlive it.
    Tokens toks;
    int intCount = 0;       // digit placeholders before the decimal point
    int minInt = 0;         // integer digits always shown (from the first '0' on)
    int fracCount = 0;      // digit placeholders after the decimal point
    int minFrac = 0;        // fraction digits always shown (up to the last '0')
    bool grouping = false;
    int thousandsScale = 0; // each comma right before the point divides by 1000
    int percent = 0, permille = 0;
    bool scientific = false;
};

void Analyse(std::string_view section, Picture& p) {
    // Clears all counts, which lets FormatCustom analyse a second section into the same object.
    p = Picture{};
    Tokenize(section, p.toks);
    // Without a point the whole picture counts as the integer part.
    size_t pointAt = p.toks.size();
    bool seenPoint = false;
    int firstZero = -1;
    for (size_t i = 0; i < p.toks.size(); ++i) {
        const Token& t = p.toks[i];
        switch (t.type) {
        case Token::Zero:
        case Token::Hash:
            if (!seenPoint) {
                // Remembers how many integer placeholders come before the first '0'. "#,##0" has
                // four with the zero last, so one digit is always shown; "0##" always shows three.
                if (t.type == Token::Zero && firstZero < 0) firstZero = p.intCount;
                ++p.intCount;
            } else {
                ++p.fracCount;
                // Moves along with each '0', so a '#' before the last zero is always shown too:
                // "0.0#0#" has four places and shows at least three.
                if (t.type == Token::Zero) p.minFrac = p.fracCount;
            }
            break;
        case Token::Point:
            if (!seenPoint) { seenPoint = true; pointAt = i; }
            else p.toks[i] = Token{};  // later points print nothing
            break;
        case Token::Percent: ++p.percent; break;
        case Token::Permille: ++p.permille; break;
        case Token::Exp: p.scientific = true; break;
        default: break;
        }
    }
    p.minInt = firstZero < 0 ? 0 : p.intCount - firstZero;
    // Commas in the integer part: between placeholders they group, right before the point scale.
    auto isDigit = [&](size_t i) { return p.toks[i].type == Token::Zero || p.toks[i].type == Token::Hash; };
    // In "#,##0" the comma has placeholders on both sides and turns grouping on. In "0,," both
    // commas have one only before them, so the value is divided by a million and 1234567 prints as
    // 1. Commas ahead of the first placeholder or after the point have no effect.
    for (size_t i = 0; i < pointAt; ++i) {
        if (p.toks[i].type != Token::Comma) continue;
        bool before = false, after = false;
        for (size_t j = 0; j < i; ++j) before |= isDigit(j);
        for (size_t j = i + 1; j < pointAt; ++j) after |= isDigit(j);
        if (before && after) p.grouping = true;
        else if (before) ++p.thousandsScale;
    }
}

std::string Render(const Picture& p, Digits n, bool withSign) {
    n.scale += 2 * p.percent + 3 * p.permille - 3 * p.thousandsScale;
    int exp = 0;
    if (p.scientific) {
        // The mantissa fills all integer placeholders: 12345 with "00.0E+0" has scale 5 and two
        // placeholders, so the exponent is 3 and it prints 12.3E+3.
        if (!n.IsZero()) { exp = n.scale - p.intCount; n.scale = p.intCount; }
        RoundTo(n, p.fracCount);
        // A carry can add an integer digit: 9.96 with "0.0E+0" rounds to 10.0 and is written as
        // 1.0E+1.
        if (!n.IsZero() && n.scale > p.intCount) { exp += n.scale - p.intCount; n.scale = p.intCount; }
    } else {
        RoundTo(n, p.fracCount);
    }
    std::string intStr = IntegerPart(n);
    while (static_cast<int>(intStr.size()) < p.minInt) intStr.insert(intStr.begin(), '0');
    // Starts with all fraction places, then the loop below drops zeros down to the required count:
    // 1.5 with "0.0##" goes from "500" to "5".
    std::string frac = FractionPart(n, p.fracCount);
    while (static_cast<int>(frac.size()) > p.minFrac && frac.back() == '0') frac.pop_back();

    std::string out;
    // Checked after rounding, so a value that shows as zero has no minus. The sign goes ahead of
    // the literals as well.
    if (withSign && n.negative && !n.IsZero()) out.push_back('-');
    const int len = static_cast<int>(intStr.size());
    // Digits beyond the placeholders when positive, placeholders without a digit when negative.
    // 1234 with "00" gives 2, 5 with "###" gives -2.
    const int offset = len - p.intCount;
    auto emitInt = [&](int idx) {
        out.push_back(intStr[idx]);
        int remaining = len - 1 - idx;
        if (p.grouping && remaining > 0 && remaining % 3 == 0) out.push_back(',');
    };
    int k = 0, j = 0;
    bool seenPoint = false, intDone = false;
    for (const Token& t : p.toks) {
        switch (t.type) {
        case Token::Zero:
        case Token::Hash:
            if (!seenPoint) {
                // The first placeholder also writes the digits that have no placeholder of their
                // own, so a large number is never cut: 1234 with "00" prints in full.
                if (k == 0) for (int idx = 0; idx < offset; ++idx) emitInt(idx);
                int idx = k + offset;
                // A negative index is a leading '#' with no digit to show, and it prints nothing.
                if (idx >= 0) emitInt(idx);
                ++k;
                if (k == p.intCount) intDone = true;
            } else {
                // Places whose trailing zeros were dropped above print nothing.
                if (j < static_cast<int>(frac.size())) out.push_back(frac[j]);
                ++j;
            }
            break;
        case Token::Point:
            // Reached with the integer digits still unwritten when the picture has no placeholder
            // before the point: 12.5 with ".00" prints 12.50.
            if (!intDone) { for (int idx = 0; idx < len; ++idx) emitInt(idx); intDone = true; }
            seenPoint = true;
            // The point disappears with an empty fraction: 3 with "0.##" prints "3".
            if (!frac.empty()) out.push_back('.');
            break;
        case Token::Percent: out.push_back('%'); break;
        case Token::Permille: out += "\xE2\x80\xB0"; break;
        case Token::Exp:
            out.push_back(t.text[0]);
            out += Exponent(exp, t.expDigits, t.expPlus);
            break;
        case Token::Literal: out.append(t.text); break;
        case Token::Comma: break;
        }
    }
    return out;
}

bool HasPlaceholder(const Picture& p) { return p.intCount + p.fracCount > 0; }

// The first section serves positive values, the second negative ones and the third zero. A missing
// or empty second or third section falls back to another one.
std::string FormatCustom(const FormatArg& v, std::string_view format) {
    SmallList<std::string_view, 3> sections = Sections(format);
    int precision = v.isFloat() ? 7 : 15;
    Digits n = ToDigits(v, precision);
    bool useNegative = n.negative && !n.IsZero() && sections.size() >= 2 && !sections[1].empty();
    Picture chosen;
    Analyse(sections[useNegative ? 1 : 0], chosen);
    // A value that rounds to zero takes the zero section when there is one.
    Digits probe = n;
    // Applies the same shift and rounding as Render to a copy, to learn whether anything but zero
    // would show. `n` keeps its own scale because Render shifts it again.
    probe.scale += 2 * chosen.percent + 3 * chosen.permille - 3 * chosen.thousandsScale;
    // Scientific pictures skip this, since the exponent keeps a small value visible: 0.00001 with
    // "0.0E+0" prints 1.0E-5.
    if (!chosen.scientific) RoundTo(probe, chosen.fracCount);
    // Without one, a negative value that rounds to zero is shown by the first section, unsigned.
    if (n.IsZero() || probe.IsZero()) {
        if (sections.size() >= 3 && !sections[2].empty()) {
            Analyse(sections[2], chosen);
            return Render(chosen, Digits{}, false);
        }
        if (useNegative) {
            // The negative section was analysed before the rounding was known, so `chosen` has to
            // be replaced: -0.001 with "0.0;(0.0)" prints "0.0".
            Analyse(sections[0], chosen);
            return Render(chosen, Digits{}, false);
        }
    }
    if (!HasPlaceholder(chosen) && !n.IsZero()) {
        // Only literals: the first section still marks a negative value with its sign.
        std::string out = Render(chosen, Digits{}, false);
        // -5 with the picture "abc" prints "-abc". A negative section of its own gets no added
        // sign.
        if (!useNegative && n.negative && !probe.IsZero()) out.insert(out.begin(), '-');
        return out;
    }
    // The negative section marks the value itself, for example with brackets, so the minus is
    // written only when the first section is in use.
    return Render(chosen, n, !useNegative);
}

}  // namespace

std::string FormatNumber(const FormatArg& value, std::string_view numericFormat) {
    // Text arguments ignore the numeric format.
    if (value.kind() == FormatArg::Kind::Text || numericFormat.empty()) return DefaultText(value);
    // Infinity and NaN have no decimal digits to work on, so they leave before the digit code.
    if (value.kind() == FormatArg::Kind::Double && !std::isfinite(value.doubleValue())) return DefaultText(value);
    char letter = 0;
    int precision = -1;
    // Standard formats are tried first, so "E0" means scientific with no decimals and is never
    // read as a picture.
    if (IsStandard(numericFormat, letter, precision)) {
        std::string out;
        if (FormatStandard(value, letter, precision, out)) return out;
        Log::Error("Format: \"" + std::string(numericFormat) + "\" does not apply to this value");
        return DefaultText(value);
    }
    return FormatCustom(value, numericFormat);
}

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    FormatTo(out, format, args);
    return out;
}

// Clears `out` first and then appends, so a caller can reuse one string; `format` must not point
// into that string. Errors are logged and the faulty part is copied as written, while the rest is
// still formatted.
void FormatTo(std::string& out, std::string_view format, std::initializer_list<FormatArg> args) {
    out.clear();
    const FormatArg* argv = args.begin();
    const size_t argc = args.size();
    auto fail = [&format](const std::string& what) {
        Log::Error("Format error in \"" + std::string(format) + "\": " + what);
    };
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') { out.push_back('}'); i += 2; continue; }
            fail("unmatched '}' at " + std::to_string(i));
            out.push_back('}');
            ++i;
            continue;
        }
        if (c != '{') { out.push_back(c); ++i; continue; }
        if (i + 1 < format.size() && format[i + 1] == '{') { out.push_back('{'); i += 2; continue; }
        // The first '}' ends the placeholder, so a numeric format cannot contain one, not even in
        // quotes.
        size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            fail("unclosed '{' at " + std::to_string(i));
            out.append(format.substr(i));
            break;
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view original = format.substr(i, close - i + 1);
        // Moves on before parsing, so the error paths below can simply continue with the text
        // after the placeholder.
        i = close + 1;
        // index[,alignment][:format]
        size_t p = 0;
        while (p < item.size() && item[p] == ' ') ++p;
        size_t idxStart = p;
        long index = 0;
        // At most six digits are read, which keeps the index small; a seventh stays unread and
        // makes the placeholder bad. The width below works the same way with five. "{0,-8:F1}"
        // gives index 0, alignment -8 and numeric format "F1".
        while (p < item.size() && item[p] >= '0' && item[p] <= '9' && p - idxStart < 6) {
            index = index * 10 + (item[p] - '0');
            ++p;
        }
        bool ok = p > idxStart;
        while (p < item.size() && item[p] == ' ') ++p;
        long align = 0;
        if (ok && p < item.size() && item[p] == ',') {
            ++p;
            while (p < item.size() && item[p] == ' ') ++p;
            bool neg = p < item.size() && item[p] == '-';
            if (neg) ++p;
            size_t aStart = p;
            while (p < item.size() && item[p] >= '0' && item[p] <= '9' && p - aStart < 5) {
                align = align * 10 + (item[p] - '0');
                ++p;
            }
            ok = p > aStart;
            if (neg) align = -align;
            while (p < item.size() && item[p] == ' ') ++p;
        }
        std::string_view numeric;
        if (ok && p < item.size()) {
            // Takes everything after the colon, spaces included. An empty rest selects the default
            // text.
            if (item[p] == ':') numeric = item.substr(p + 1);
            else ok = false;
        }
        if (!ok) {
            fail("bad placeholder " + std::string(original));
            out.append(original);
            continue;
        }
        if (static_cast<size_t>(index) >= argc) {
            fail("placeholder " + std::string(original) + " has no argument (" + std::to_string(argc) + " given)");
            out.append(original);
            continue;
        }
        const std::string text = FormatNumber(argv[index], numeric);
        // A positive alignment pads on the left, a negative one on the right. Text that already
        // reaches the width is written whole, never cut.
        size_t width = static_cast<size_t>(align < 0 ? -align : align);
        // The width counts characters, not the bytes of their UTF-8 form ("\xC2\xA4" is one).
        size_t length = 0;
        for (char ch : text) length += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        if (length < width) {
            if (align > 0) out.append(width - length, ' ');
            out += text;
            if (align < 0) out.append(width - length, ' ');
        } else {
            out += text;
        }
    }
}
