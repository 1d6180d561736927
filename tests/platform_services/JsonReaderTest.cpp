// The strict JSON reader behind the remote-configuration file.
#include <gtest/gtest.h>

#include "platform/remoteconfig/JsonReader.h"

namespace {

// Feeds the strict JSON reader good and bad text and checks the values it builds or the message it
// gives. Parse returns true and fills a tree of JsonValue nodes, or returns false with an error
// that names a line and a column. The tests also pin down the limits: repeated keys, nesting
// depth, and what counts as a number.
TEST(JsonReader, ReadsEveryKindOfValue) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(JsonReader::Parse(
        "\xEF\xBB\xBF { \"a\": [1, -0.5e2, true, false, null],\n"
        "  \"s\": \"q\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\", \"o\": {} }",
        v, error)) << error;
    ASSERT_EQ(v.kind, JsonValue::Kind::Object);
    const JsonValue* a = v.Find("a");
    ASSERT_TRUE(a && a->kind == JsonValue::Kind::Array);
    ASSERT_EQ(a->items.size(), 5u);
    EXPECT_EQ(a->items[0].text, "1");
    EXPECT_EQ(a->items[1].number, -50.0);
    EXPECT_EQ(a->items[1].text, "-0.5e2");  // numbers keep the text they were written as
    EXPECT_TRUE(a->items[2].boolean);
    EXPECT_EQ(a->items[4].kind, JsonValue::Kind::Null);
    EXPECT_EQ(v.Find("s")->text, "q\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(v.Find("o")->kind, JsonValue::Kind::Object);
    EXPECT_EQ(v.Find("missing"), nullptr);
}

struct BadCase {
    const char* text;
    const char* where;    // "line L, column C"
    const char* problem;  // part of the message
};

TEST(JsonReader, RejectsWhatIsNotJsonAndSaysWhere) {
    // Columns count from 1. The trailing comma in {"a": 1,} is noticed at the closing brace,
    // column 9, while an unclosed string is reported where it opens, column 7.
    const BadCase cases[] = {
        {"", "line 1, column 1", "empty"},
        {"{\"a\": 1,}", "line 1, column 9", "trailing comma"},
        {"[1, 2,]", "line 1, column 7", "trailing comma"},
        {"{\"a\": 1, \"a\": 2}", "line 1, column 10", "duplicate key \"a\""},
        {"{\"a\": 01}", "line 1, column 7", "malformed number"},
        {"{\"a\": 1.}", "line 1, column 7", "malformed number"},
        {"{\"a\": +1}", "line 1, column 7", "unexpected '+'"},
        {"{\"a\": 1e999}", "line 1, column 7", "out of range"},
        {"{\n  \"a\": \"open\n}", "line 2, column 13", "control character"},
        {"{\"a\": \"never closed}", "line 1, column 7", "not closed"},
        {"{\"a\": \"\\x\"}", "line 1, column 9", "unknown escape"},
        {"{\"a\": \"\\udc00\"}", "line 1, column 14", "low surrogate"},
        {"{\"a\": \"\xC3\x28\"}", "line 1, column 8", "invalid UTF-8"},
        {"{\"a\": tru}", "line 1, column 7", "unknown word"},
        {"{\"a\": 1} x", "line 1, column 10", "after the end"},
        {"{a: 1}", "line 1, column 2", "key in double quotes"},
        {"{\"a\" 1}", "line 1, column 6", "expected ':'"},
        {"{\"a\": 1", "line 1, column 8", "end of the file inside an object"},
        {"// comment\n{}", "line 1, column 1", "unexpected '/'"},
    };
    for (const BadCase& c : cases) {
        JsonValue v;
        std::string error;
        EXPECT_FALSE(JsonReader::Parse(c.text, v, error)) << c.text;
        // Place and problem are searched for separately, so the wording around them may change.
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(JsonReader, FindsTheRepeatedKeyOfALargeObject) {
    std::string text = "{";
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    // The repeats carry other values than the first writing ("k7": 7), so the search for "k7": 0
    // lands on the repeat. Its index plus 1 is the column, as the text is a single line. k3 was
    // defined before k7 but is repeated after it, so k7 is named.
    text += "\"k7\": 0, \"k3\": 1}";
    JsonValue v;
    std::string error;
    EXPECT_FALSE(JsonReader::Parse(text, v, error));
    // The first key that repeats an earlier one, where it is written.
    EXPECT_NE(error.find("column " + std::to_string(text.find("\"k7\": 0") + 1) + ": duplicate key \"k7\""),
              std::string::npos) << error;
}

TEST(JsonReader, LimitsNesting) {
    // One level past the limit fails and exactly the limit passes. The brackets are balanced in
    // both, so depth is the single difference.
    std::string deep(JsonReader::kMaxDepth + 1, '[');
    deep += std::string(JsonReader::kMaxDepth + 1, ']');
    JsonValue v;
    std::string error;
    EXPECT_FALSE(JsonReader::Parse(deep, v, error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
    std::string ok(JsonReader::kMaxDepth, '[');
    ok += std::string(JsonReader::kMaxDepth, ']');
    EXPECT_TRUE(JsonReader::Parse(ok, v, error)) << error;
}

TEST(JsonReader, ParseNumberTakesOnlyAWholeJsonNumber) {
    double d = 0;
    EXPECT_TRUE(JsonReader::ParseNumber("150", d));
    EXPECT_EQ(d, 150.0);
    EXPECT_TRUE(JsonReader::ParseNumber("-2.5E+1", d));
    EXPECT_EQ(d, -25.0);
    // The whole text has to be a number: blanks, a suffix, hex and NaN fail, and 1e400 is beyond
    // the range of a double.
    for (const char* bad : {"", " 1", "1 ", "abc", "1.5x", "0x10", "NaN", "inf", "1e400"})
        EXPECT_FALSE(JsonReader::ParseNumber(bad, d)) << bad;
}

}  // namespace
