// Composite formatting of the game's localised texts.
#include <gtest/gtest.h>

#include "core/Format.h"
#include "platform/engine/Log.h"

namespace {

// Checks number formatting on its own, then whole texts with placeholders, then texts that are
// malformed. A NumberCase row holds a value, a format and the exact expected string, and one loop
// runs all rows through FormatNumber. The later tests call Format, which finds the placeholders,
// picks the arguments and applies widths and formats. Malformed texts must still return something
// readable and leave an explanation in the log.
struct NumberCase {
    double value;
    // Selects the argument type: true passes the value as a long long, false as a double. Rows for
    // D and X need true, since those formats are for integers.
    bool isInt;
    const char* format;
    const char* expected;
};

TEST(FormatTest, NumericFormats) {
    // A trailing comma in a picture divides by a thousand, so "#," turns 1234567 into 1234.567 and
    // prints 1235. The sign is decided after rounding: -5 with "abc" gives "-abc", while -0.4
    // rounds to zero and gives "abc".
    const NumberCase cases[] = {
        // Custom pictures.
        {3, true, "00#", "003"},            {1234, true, "00#", "1234"},
        {0, false, "##0.00", "0.00"},       {60, false, "##0.00", "60.00"},
        {1234.567, false, "##0.00", "1234.57"},
        {0.125, false, "0.00", "0.13"},     {2.5, false, "0", "3"},  // halves away from zero
        {-1.5, false, "0.00", "-1.50"},     {-0.001, false, "0.00", "0.00"},
        {1234567, true, "#,##0", "1,234,567"}, {1234567, true, "#,", "1235"},
        {0, true, "#", ""},                 {1, false, "#.##", "1"},
        {1234, true, "00-00", "12-34"},     {0.5, false, "0%", "50%"},
        {12.5, false, ".00", "12.50"},      {9.96, false, "0.0", "10.0"},
        {-5, true, "0;(0)", "(5)"},         {0, true, "0;(0);zero", "zero"},
        {-0.04, false, "0.0;(0.0)", "0.0"},  // rounds to zero: the first section, unsigned
        {-5, true, "abc", "-abc"},          {-0.4, false, "abc", "abc"},
        {1234, true, "0.00E+000", "1.23E+003"},
        {5, true, "'#'0\\%", "#5%"},
        // Standard formats.
        {1234.5, false, "N2", "1,234.50"},  {1234.5, false, "N0", "1,235"},
        {3.14159, false, "F2", "3.14"},     {7, true, "D3", "007"},
        {-7, true, "D3", "-007"},           {0.12345, false, "P", "12.35 %"},
        {-12.5, false, "C", "(\xC2\xA4" "12.50)"},
        {255, true, "X", "FF"},             {255, true, "x4", "00ff"},
        {12345.6789, false, "E4", "1.2346E+004"},
        {12345, true, "G3", "1.23E+04"},    {1234.5, false, "g3", "1.23e+03"},
        // No format.
        {0.1, false, "", "0.1"},            {1e15, false, "", "1E+15"},
        {1e-5, false, "", "1E-05"},         {-42, true, "", "-42"},
    };
    for (const NumberCase& c : cases) {
        FormatArg arg = c.isInt ? FormatArg(static_cast<long long>(c.value)) : FormatArg(c.value);
        EXPECT_EQ(FormatNumber(arg, c.format), c.expected) << c.value << " with \"" << c.format << "\"";
    }
}

TEST(FormatTest, CompositeTexts) {
    EXPECT_EQ(Format("{0:00}:{1:00}", 1, 5), "01:05");
    EXPECT_EQ(Format("Time elapsed: [ff0000]{0:00}:{1:00}.{2:00}[-]", 1, 5, 23), "Time elapsed: [ff0000]01:05.23[-]");
    EXPECT_EQ(Format("GET {0:#,##0} COINS", 5000), "GET 5,000 COINS");
    EXPECT_EQ(Format("{1} before {0}", "a", std::string("b")), "b before a");
    EXPECT_EQ(Format("{{literal}} {0}", 5), "{literal} 5");
    EXPECT_EQ(Format("[{0,5}] [{0,-5}]", 42), "[   42] [42   ]");
    EXPECT_EQ(Format("[{0,4}]", "\xC3\xA9t\xC3\xA9"), "[ \xC3\xA9t\xC3\xA9]");  // widths count characters
    EXPECT_EQ(Format("FPS: {0:##0.00}", 59.9375f), "FPS: 59.94");
    EXPECT_EQ(Format("{0} and {0}", 1.5), "1.5 and 1.5");
    // These are float arguments, which switch to the exponent form earlier than doubles: 1e7
    // prints as 1E+07, while the double limit tested above is 1e15. 16777216 still keeps all its
    // digits.
    EXPECT_EQ(Format("{0} {1} {2}", 1e7f, 16777216.0f, 9999999.0f), "1E+07 16777216 9999999");
}

TEST(FormatTest, MalformedTextsKeepThePlaceholderAndLogWhatIsWrong) {
    Log::SetEcho(false);
    struct Case { const char* format; const char* expected; const char* problem; };
    // Every row is formatted with the single argument 1.5. That makes {1} out of range, and D2
    // unsuitable because the value is not an integer; in that row the plain value replaces the
    // placeholder.
    const Case cases[] = {
        {"x {1} y", "x {1} y", "placeholder {1} has no argument"},
        {"open {0", "open {0", "unclosed '{'"},
        {"a } b", "a } b", "unmatched '}'"},
        {"{zero}", "{zero}", "bad placeholder {zero}"},
        {"{0:D2}", "1.5", "does not apply"},
    };
    for (const Case& c : cases) {
        // The capture is emptied for each row, otherwise a message logged by an earlier row could
        // satisfy the search.
        Log::ClearCapture();
        EXPECT_EQ(Format(c.format, 1.5), c.expected) << c.format;
        EXPECT_NE(Log::Captured().find(c.problem), std::string::npos) << Log::Captured();
    }
}

}  // namespace
