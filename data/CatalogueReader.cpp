/*
 * Loads the catalogue XML and turns the text of its attributes into checked values. Open has to
 * succeed first, because it sets the file text, the parsed document and the root element that
 * Section and the reports rely on. Each typed reader fetches its attribute through ReadString,
 * hands the text to the matching static parser and reports a failure with the file, element and
 * line. The parsers report nothing and write their result only on success, so a caller's default
 * survives a failed attempt.
 */
#include "data/CatalogueReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/engine/Application.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/Resources.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Folds only the ASCII letters, so the result does not depend on the locale; other bytes must
// match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Takes one optional sign followed by decimal digits to the end of the trimmed text, so "1,000",
// "1.0" and "0x10" all fail.
bool CatalogueReader::ParseInt(std::string_view text, int32_t& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars reads a minus sign of its own, so without this digit test "+-5" would pass as -5.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    // The sign is applied in 64 bits so that the lowest value works: "-2147483648" is read as
    // 2147483648, negated and accepted, while the same digits without the sign fail the range
    // test.
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool CatalogueReader::ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (EqualsNoCase(text, "true")) { out = true; return true; }
    if (EqualsNoCase(text, "false")) { out = false; return true; }
    return false;
}

bool CatalogueReader::ParseFloat(std::string_view text, float& out) {
    // "." as decimal point, optional sign and exponent; "," groups digits before the point.
    text = Trim(text);
    std::string cleaned;
    cleaned.reserve(text.size());
    bool seenPointOrExponent = false, seenDigit = false;
    for (char c : text) {
        if (c == ',') {
            // A comma needs a digit somewhere before it and no point or exponent: "1,250.5"
            // becomes "1250.5", while ",5" and "1.5,0" fail. The length of a group is not checked,
            // so "1,5" reads as 15.
            if (seenPointOrExponent || !seenDigit) return false;
            continue;
        }
        if (c == '.' || c == 'e' || c == 'E') seenPointOrExponent = true;
        if (c >= '0' && c <= '9') seenDigit = true;
        cleaned += c;
    }
    std::string_view s = cleaned;
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Only a digit or a point may start the number, which keeps out words such as "inf" and "nan"
    // and a second sign.
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.')) return false;
    float value = 0.0f;
    auto r = numbertext::FromChars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(value)) return false;
    out = negative ? -value : value;
    return true;
}

// Tries the names of the enum first, in any letter case, and then a number. The number must belong
// to a listed entry, so the cast cannot produce a value the enum does not describe.
bool CatalogueReader::ParseGarbageType(std::string_view text, GARBAGE_TYPE& out) {
    text = Trim(text);
    const EnumInfo& info = DescribeEnum(GARBAGE_TYPE{});
    for (const EnumEntry& e : info.entries) {
        if (EqualsNoCase(text, e.name)) { out = static_cast<GARBAGE_TYPE>(e.value); return true; }
    }
    int32_t number = 0;
    if (!ParseInt(text, number)) return false;
    for (const EnumEntry& e : info.entries) {
        if (e.value == number) { out = static_cast<GARBAGE_TYPE>(number); return true; }
    }
    return false;
}

bool CatalogueReader::Open() {
    std::string found = Resources::FindFile(kResource);
    // Set before loading, so that the report of a missing resource can already name it.
    file_ = found.empty() ? std::string(kResource) : found;
    if (!Resources::LoadText(kResource, text_)) {
        FailDocument("the resource is missing");
        return false;
    }
    // A zero byte does not occur in plain UTF-8 text, but does in binary data and in UTF-16
    // markup.
    if (std::memchr(text_.data(), '\0', text_.size()) != nullptr) {
        FailDocument("the resource is not text");
        return false;
    }
    // Comments and processing instructions are nodes of their own: one inside the sweeper list
    // ends that list.
    unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
    // load_buffer parses a copy of its own, so text_ stays unchanged and the offsets of errors and
    // elements can be turned into lines by counting its newlines.
    pugi::xml_parse_result parsed = doc_.load_buffer(text_.data(), text_.size(), options);
    if (!parsed) {
        size_t offset = static_cast<size_t>(std::max<ptrdiff_t>(0, parsed.offset));
        int line = 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + std::min(offset, text_.size()), '\n'));
        FailDocument(std::string("malformed XML at line ") + std::to_string(line) + ": " + parsed.description());
        return false;
    }
    root_ = doc_.child("GameSettings");
    if (!root_) {
        FailDocument("no \"GameSettings\" element");
        return false;
    }
    return true;
}

// The returned node points into doc_, so it is valid only while this reader lives and Open is not
// called again.
pugi::xml_node CatalogueReader::Section(const char* name) const { return root_.child(name); }

// Counts newlines from the start of the file on each call, which is fine for a report but slow
// inside a loop over many elements. An offset that is negative or past the end gives 0, and
// ElementLabel then leaves the line out.
int CatalogueReader::LineOf(pugi::xml_node element) const {
    ptrdiff_t offset = element.offset_debug();
    if (offset < 0 || static_cast<size_t>(offset) > text_.size()) return 0;
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + offset, '\n'));
}

std::string CatalogueReader::ElementLabel(pugi::xml_node element) const {
    std::string label = element.name();
    if (int line = LineOf(element)) label += " (line " + std::to_string(line) + ")";
    return label;
}

void CatalogueReader::FailElement(pugi::xml_node element, std::string_view problem) {
    Application::Fail(file_ + ": " + ElementLabel(element ? element : root_) + ": " + std::string(problem));
}

void CatalogueReader::Fail(pugi::xml_node element, const char* attribute, std::string_view value, std::string_view problem) {
    std::string message = file_ + ": " + ElementLabel(element) + ": " + attribute;
    // The value is left out only when it is empty and the problem text begins with "missing". An
    // attribute that is present but blank therefore shows as '' in the report, which tells the two
    // cases apart; a new message for an absent attribute must keep that first word.
    if (!value.empty() || !problem.starts_with("missing")) message += " '" + std::string(value) + "'";
    message += ": " + std::string(problem);
    Application::Fail(message);
}

void CatalogueReader::FailDocument(std::string_view problem) { Application::Fail(file_ + ": " + std::string(problem)); }

bool CatalogueReader::ReadString(pugi::xml_node element, const char* attribute, std::string& out) {
    pugi::xml_attribute a = element.attribute(attribute);
    if (!a) {
        Fail(element, attribute, "", "missing (the attribute is required)");
        return false;
    }
    out = a.value();
    return true;
}

// ReadString has already reported a missing attribute, so returning at once keeps it to one
// report. The other typed readers follow the same pattern.
bool CatalogueReader::ReadInt(pugi::xml_node element, const char* attribute, int32_t& out) {
    std::string text;
    if (!ReadString(element, attribute, text)) return false;
    if (ParseInt(text, out)) return true;
    Fail(element, attribute, text, "not a whole number in the 32-bit range");
    return false;
}

bool CatalogueReader::ReadBool(pugi::xml_node element, const char* attribute, bool& out) {
    std::string text;
    if (!ReadString(element, attribute, text)) return false;
    if (ParseBool(text, out)) return true;
    Fail(element, attribute, text, "not \"true\" or \"false\"");
    return false;
}

bool CatalogueReader::ReadFloat(pugi::xml_node element, const char* attribute, float& out) {
    std::string text;
    if (!ReadString(element, attribute, text)) return false;
    if (ParseFloat(text, out)) return true;
    Fail(element, attribute, text, "not a number (use \".\" as the decimal point)");
    return false;
}

bool CatalogueReader::ReadGarbageType(pugi::xml_node element, const char* attribute, GARBAGE_TYPE& out) {
    std::string text;
    if (!ReadString(element, attribute, text)) return false;
    if (ParseGarbageType(text, out)) return true;
    Fail(element, attribute, text, "not a garbage type (SMALL, MEDIUM, LARGE, HEAVY or UNKNOWN)");
    return false;
}
