// A small, strict JSON reader for the remote-configuration file: the whole of the JSON grammar,
// nothing beyond it (no comments, no trailing commas, no duplicate keys), with errors that say
// where the text went wrong.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// One parsed JSON value. Numbers keep the text they were written as.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;  // String: the decoded text; Number: the number as written
    std::vector<JsonValue> items;                              // Array
    std::vector<std::pair<std::string, JsonValue>> members;   // Object, in file order

    // Declared here and defined with the reader: a value holds pairs of itself, which are
    // complete only once the class is.
    JsonValue();
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    /// Member of an object by key; null when absent or when this is not an object.
    const JsonValue* Find(std::string_view key) const;
    /// "null", "boolean", "number", "string", "array" or "object".
    static const char* KindName(Kind kind);
};

class JsonReader {
public:
    /// Deepest nesting of arrays and objects accepted.
    static constexpr int kMaxDepth = 64;

    /// Parses a whole document. On failure returns false and sets `error` to
    /// "line L, column C: <problem>" (1-based; columns count bytes).
    static bool Parse(std::string_view text, JsonValue& out, std::string& error);

    /// True when `text` is exactly one JSON number; its value goes to `value`.
    static bool ParseNumber(std::string_view text, double& value);
};
