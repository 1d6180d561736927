// Recursive-descent JSON reader with line/column errors.
#include "platform/remoteconfig/JsonReader.h"

#include "platform/engine/NumberText.h"
#include "platform/engine/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

// Turns JSON text into a tree of JsonValue nodes in one forward pass. JsonReader::Parse gives the
// text to a Parser, whose Document method calls Value, which picks a method by the next byte and
// recurses through Object and Array. These methods share one read position, and each leaves it
// just past what it consumed. The first failure is stored with its offset, and false then travels
// up through the callers until Error turns that offset into a line and column. ParseNumber shares
// only the number scan and conversion, without building a tree.
JsonValue::JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

// Scans the members in file order, so the cost grows with the object's size. The pointer refers
// into this value's own members and stays usable only while that vector is neither changed nor
// destroyed.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

const char* JsonValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "boolean";
        case Kind::Number: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Object: return "object";
    }
    // Reached only when kind holds a value outside the enumerators, for example after a cast.
    return "value";
}

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    // Accepts exactly one value with optional whitespace around it. The position after Value
    // matters: in "1 2" the number ends at offset 1, and the leftover "2" is reported.
    bool Document(JsonValue& out) {
        // A UTF-8 byte-order mark is tolerated at the very start; editors like to write one.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        SkipSpace();
        if (AtEnd()) return Fail("the file is empty, expected a JSON value");
        if (!Value(out, 0)) return false;
        SkipSpace();
        if (!AtEnd()) return Fail("unexpected text after the end of the JSON value");
        return true;
    }

    std::string Error() const {
        int line = 1, column = 1;
        for (size_t i = 0; i < errorPos_ && i < s_.size(); ++i) {
            if (s_[i] == '\n') { ++line; column = 1; } else { ++column; }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + error_;
    }

private:
    bool AtEnd() const { return pos_ >= s_.size(); }
    // The '\0' returned at the end matches no JSON token, so callers can compare without a bounds
    // check. A real NUL byte looks the same, which is why error paths ask AtEnd to tell the two
    // apart.
    char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }

    bool Fail(std::string message) { return FailAt(pos_, std::move(message)); }
    bool FailAt(size_t at, std::string message) {
        // The first failure wins, and an empty error_ means none has happened yet, so every
        // message must be non-empty. Always returning false lets callers fail in a single return
        // statement.
        if (error_.empty()) { error_ = std::move(message); errorPos_ = at; }
        return false;
    }

    void SkipSpace() {
        while (!AtEnd()) {
            char c = s_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') ++pos_;
            else break;
        }
    }

    // Printable ASCII is quoted, while spaces, control characters and bytes above 0x7e appear in
    // hex, so a space reads as "byte 0x20".
    static std::string Describe(char c) {
        if (c >= 0x21 && c <= 0x7e) return std::string("'") + c + "'";
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned char>(c));
        return std::string("byte ") + buf;
    }

    bool Value(JsonValue& out, int depth) {
        if (AtEnd()) return Fail("unexpected end of the file, expected a value");
        char c = Peek();
        switch (c) {
            // Only containers add to the depth: the outermost one is level 1 and a number inside
            // it adds nothing. With a limit of 64, the 65th nested container is refused, which
            // bounds the recursion.
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': out.kind = JsonValue::Kind::String; return String(out.text);
            case 't': return Literal("true", out, JsonValue::Kind::Bool, true);
            case 'f': return Literal("false", out, JsonValue::Kind::Bool, false);
            case 'n': return Literal("null", out, JsonValue::Kind::Null, false);
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return Number(out);
                return Fail("unexpected " + Describe(c) + ", expected a value");
        }
    }

    bool Literal(std::string_view word, JsonValue& out, JsonValue::Kind kind, bool value) {
        // Only the word's own length is compared. In "truex" this accepts "true" and leaves "x"
        // for the caller to reject as unexpected text.
        if (s_.substr(pos_, word.size()) != word)
            return Fail("unknown word, expected a value (true, false, null, a number, a string, an array or an object)");
        pos_ += word.size();
        out.kind = kind;
        out.boolean = value;
        return true;
    }

    bool Object(JsonValue& out, int depth) {
        if (depth > JsonReader::kMaxDepth) return Fail("arrays and objects are nested too deeply");
        out.kind = JsonValue::Kind::Object;
        // Runs parallel to out.members: entry i is the offset of member i's opening quote, so a
        // duplicate found at the end can still be located.
        std::vector<size_t> keyPositions;
        ++pos_;  // '{'
        SkipSpace();
        if (Peek() == '}') { ++pos_; return true; }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') {
                if (Peek() == '}') return Fail("trailing comma before '}'");
                return AtEnd() ? Fail("unexpected end of the file inside an object")
                               : Fail("expected a key in double quotes");
            }
            size_t keyPos = pos_;
            std::string key;
            if (!String(key)) return false;
            // Small objects check at once; large ones sort their keys at the end (no n^2 parse).
            if (out.members.size() < kLinearKeyCheck) {
                for (const auto& m : out.members)
                    if (m.first == key) return FailAt(keyPos, "duplicate key \"" + key + "\"");
            }
            keyPositions.push_back(keyPos);
            SkipSpace();
            if (Peek() != ':') return Fail("expected ':' after the key \"" + key + "\"");
            ++pos_;
            SkipSpace();
            // The member is added before its value is parsed, so the value is built in place. The
            // reference passed on stays valid because the nested call grows only the child's own
            // vectors.
            out.members.emplace_back(std::move(key), JsonValue{});
            if (!Value(out.members.back().second, depth)) return false;
            SkipSpace();
            if (Peek() == ',') { ++pos_; continue; }
            // The check before each insertion covers the first 16 keys, so an object of up to 16
            // members is already known to be unique. From the 17th on, the whole set is checked
            // here.
            if (Peek() == '}') { ++pos_; return out.members.size() <= kLinearKeyCheck || UniqueKeys(out, keyPositions); }
            return AtEnd() ? Fail("unexpected end of the file inside an object, expected '}'")
                           : Fail("expected ',' or '}' after an object member");
        }
    }

    static constexpr size_t kLinearKeyCheck = 16;

    // Finds a repeated key in a large object; reports the later of the two.
    bool UniqueKeys(const JsonValue& obj, const std::vector<size_t>& positions) {
        std::vector<size_t> order(obj.members.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Sorts indices rather than members, which keeps the file order intact. Stability keeps
        // equal keys in file order, so the second of two neighbours is the later one.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return obj.members[a].first < obj.members[b].first; });
        size_t worst = SIZE_MAX;
        for (size_t i = 1; i < order.size(); ++i)
            if (obj.members[order[i]].first == obj.members[order[i - 1]].first) worst = std::min(worst, order[i]);
        if (worst == SIZE_MAX) return true;
        return FailAt(positions[worst], "duplicate key \"" + obj.members[worst].first + "\"");
    }

    bool Array(JsonValue& out, int depth) {
        if (depth > JsonReader::kMaxDepth) return Fail("arrays and objects are nested too deeply");
        out.kind = JsonValue::Kind::Array;
        ++pos_;  // '['
        SkipSpace();
        if (Peek() == ']') { ++pos_; return true; }
        for (;;) {
            SkipSpace();
            if (Peek() == ']') return Fail("trailing comma before ']'");
            out.items.emplace_back();
            if (!Value(out.items.back(), depth)) return false;
            SkipSpace();
            if (Peek() == ',') { ++pos_; continue; }
            if (Peek() == ']') { ++pos_; return true; }
            return AtEnd() ? Fail("unexpected end of the file inside an array, expected ']'")
                           : Fail("expected ',' or ']' after an array element");
        }
    }

    // Expects a code point up to 0x10FFFF that is not a surrogate; String ensures both. For
    // example, 0x20AC takes the three-byte branch and becomes E2 82 AC.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Starts at the first digit and stops on the offending character, so the error points there.
    // Text that ends early fails too, because the '\0' from Peek is no hex digit. "00e9" gives 14
    // * 16 + 9 = 233.
    bool Hex4(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = Peek();
            uint32_t d;
            if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
            else return Fail("\\u must be followed by four hexadecimal digits");
            value = value * 16 + d;
            ++pos_;
        }
        return true;
    }

    bool String(std::string& out) {
        size_t start = pos_;
        ++pos_;  // '"'
        out.clear();
        for (;;) {
            if (AtEnd()) return FailAt(start, "string is not closed");
            // The unsigned cast matters: where char is signed, bytes from 0x80 up would be
            // negative and be taken for control characters below.
            unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (c == '"') { ++pos_; return true; }
            if (c < 0x20) return Fail("control character " + Describe(static_cast<char>(c)) + " inside a string (write it as an escape)");
            if (c == '\\') {
                ++pos_;
                char e = Peek();
                ++pos_;
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u': {
                        uint32_t cp;
                        if (!Hex4(cp)) return false;
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            // At the end of the text substr yields an empty view, so a missing
                            // second half fails the comparison instead of reading past the end.
                            if (s_.substr(pos_, 2) != "\\u") return Fail("a high surrogate must be followed by a \\u low surrogate");
                            pos_ += 2;
                            uint32_t lo;
                            if (!Hex4(lo)) return false;
                            if (lo < 0xDC00 || lo > 0xDFFF) return Fail("invalid low surrogate after a high surrogate");
                            // Each half carries ten bits above 0x10000. For D83D and DE00 this is
                            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            return Fail("a low surrogate without a high surrogate before it");
                        }
                        AppendUtf8(out, cp);
                        break;
                    }
                    default:
                        // Steps back onto the unknown character so that the error points at it.
                        // After a backslash that ends the text, this returns the position to the
                        // end.
                        --pos_;
                        return Fail("unknown escape \\" + std::string(1, e == '\0' ? ' ' : e) + " in a string");
                }
                continue;
            }
            if (c < 0x80) { out += static_cast<char>(c); ++pos_; continue; }
            size_t n = Utf8SequenceLength(s_, pos_);
            // Zero must be refused here, since advancing by zero bytes would repeat this loop
            // forever.
            if (n == 0) return Fail("invalid UTF-8 in a string");
            out.append(s_.substr(pos_, n));
            pos_ += n;
        }
    }

    bool Number(JsonValue& out) {
        size_t start = pos_;
        size_t end = ScanNumber(s_, pos_);
        // The position has not moved yet, so this error and the range error below both point at
        // the number's first character.
        if (end == pos_) return Fail("malformed number");
        std::string_view text = s_.substr(start, end - start);
        double value = 0.0;
        auto [p, ec] = numbertext::FromChars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(value))
            return Fail("number " + std::string(text) + " is out of range");
        pos_ = end;
        out.kind = JsonValue::Kind::Number;
        out.number = value;
        // The spelling is kept beside the double because conversion loses it: 1.50 and 1.5 give
        // the same number.
        out.text = std::string(text);
        return true;
    }

public:
    // End of a JSON number starting at `at`, or `at` when there is none there.
    static size_t ScanNumber(std::string_view s, size_t at) {
        size_t i = at;
        // Bounds-checked, so the scan can ask about an index at or past the end and simply get
        // false.
        auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
        if (i < s.size() && s[i] == '-') ++i;
        if (!digit(i)) return at;
        if (s[i] == '0') {
            ++i;
            if (digit(i)) return at;  // leading zeros are not JSON
        } else {
            while (digit(i)) ++i;
        }
        if (i < s.size() && s[i] == '.') {
            ++i;
            if (!digit(i)) return at;
            while (digit(i)) ++i;
        }
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
            // A started exponent or fraction must have digits: "1e" and "1." count as no number at
            // all, not as "1" with text left over.
            if (!digit(i)) return at;
            while (digit(i)) ++i;
        }
        return i;
    }

private:
    // Not owned: the caller's text must outlive the parser.
    std::string_view s_;
    size_t pos_ = 0;
    std::string error_;
    size_t errorPos_ = 0;
};

}  // namespace

// Clears out before reading, so text must not point into out. A failed parse clears it again, so a
// half-built tree never reaches the caller; error is left untouched on success.
bool JsonReader::Parse(std::string_view text, JsonValue& out, std::string& error) {
    out = JsonValue{};
    Parser parser(text);
    if (parser.Document(out)) return true;
    error = parser.Error();
    out = JsonValue{};
    return false;
}

bool JsonReader::ParseNumber(std::string_view text, double& value) {
    // The empty check is needed because scanning "" returns 0, which equals its size. Surrounding
    // spaces are refused as well: " 5" scans to 0, not 2.
    if (text.empty() || Parser::ScanNumber(text, 0) != text.size()) return false;
    auto [p, ec] = numbertext::FromChars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(value);
}
