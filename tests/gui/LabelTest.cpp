// Label text layout, colour markup, localisation keys and the localisation table.
#include <gtest/gtest.h>


#include "gui/UiTestSupport.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UILabel.h"

namespace {

// Lays out labels and reads back their plain text, line count and size, and checks the
// localisation table that keyed labels take their text from. The helper runs the layout at once,
// so results can be read without drawing a frame. A test that changes a field afterwards has to
// call ProcessText again before it looks. The table is reached through static calls and is not
// part of the fixture, so the tests that use it load what they need.
class LabelTest : public UiFixture {
protected:
    UILabel* MakeLabel(const std::string& text, float width = 1000.0f) {
        GameObject* root = MakeRoot();
        auto* l = Make("Label", root)->AddComponent<UILabel>();
        l->fontSize = 20;
        l->width = width;
        l->height = 200;
        l->SetText(text);
        l->ProcessText();
        return l;
    }
};

TEST_F(LabelTest, ColourMarkupIsStrippedAndBrokenTagsStayText) {
    struct Case { const char* text; const char* plain; };
    const Case cases[] = {
        {"[ff0000]red[-] plain", "red plain"},
        {"a[00ff0080]b[-]c[-]d", "abcd"},            // alpha form; a stray [-] is dropped
        {"[zz0000]x [ff00]y [-", "[zz0000]x [ff00]y [-"},
        {"Time: [ff0000]{0}[-]", "Time: {0}"},
    };
    for (const Case& c : cases) {
        UILabel* l = MakeLabel(c.text);
        EXPECT_EQ(l->plainText(), c.plain) << c.text;
    }
    UILabel* l = MakeLabel("[ff0000]red[-]");
    l->supportMarkup = false;
    l->ProcessText();
    EXPECT_EQ(l->plainText(), "[ff0000]red[-]");
}

TEST_F(LabelTest, WrapsAtSpacesAndBreaksLinesAndResizes) {
    UILabel* wide = MakeLabel("aaa bbb ccc");
    EXPECT_EQ(wide->lineCount(), 1);
    // Each word fits into 45 on its own but no two do, so both spaces become line breaks.
    UILabel* narrow = MakeLabel("aaa bbb ccc", 45.0f);
    EXPECT_EQ(narrow->lineCount(), 3);
    // The line height is 1.2 times the font size: 3 lines of 24 make 72.
    EXPECT_NEAR(narrow->printedSize().y, 3 * 20 * 1.2f, 1e-3);
    UILabel* lines = MakeLabel("one\ntwo\n\nfour");
    EXPECT_EQ(lines->lineCount(), 4);
    // Empty text has no size at all, not the height of one blank line.
    EXPECT_EQ(MakeLabel("")->printedSize(), glm::vec2(0.0f));

    UILabel* grow = MakeLabel("some words");
    grow->overflow = UILabelOverflow::Resize;
    grow->ProcessText();
    // Resize writes the measured width back into the field, replacing the 1000 it was made with.
    EXPECT_EQ(grow->width, grow->printedSize().x);
    EXPECT_GT(grow->width, 20.0f);

    UILabel* shrink = MakeLabel("a long line of text that cannot fit", 60.0f);
    // A line at size 20 is 24 high, so a height of 30 has no room for a second one and wrapping
    // cannot make the text fit.
    shrink->height = 30;
    shrink->overflow = UILabelOverflow::Shrink;
    shrink->ProcessText();
    EXPECT_LT(shrink->finalFontSize(), 20.0f);
}

TEST_F(LabelTest, KeyTakesItsTextFromTheTableAndFollowsChanges) {
    Localization::LoadText("GREETING = Hello\n", "test.txt");
    GameObject* root = MakeRoot();
    GameObject* go = Make("Label", root);
    // The key is set while the object is inactive, so that the lookup happens when it is
    // activated.
    go->SetActive(false);
    auto* l = go->AddComponent<UILabel>();
    l->key = "GREETING";
    go->SetActive(true);
    EXPECT_EQ(l->text, "Hello");
    Localization::Set("GREETING", "Hi there");
    Step();  // drawn: the label notices the new table
    EXPECT_EQ(l->text, "Hi there");
    // A missing key shows the key itself.
    EXPECT_EQ(Localization::Get("NO_SUCH_KEY"), "NO_SUCH_KEY");
}

TEST_F(LabelTest, TableReportsBadLinesAndKeepsTheRest) {
    std::string error;
    // Comment lines count towards the reported numbers, so the broken line is number 3. The load
    // returns false but still keeps the good lines, and the later of two equal keys wins. The
    // doubled backslash puts a backslash and an n into the text, which the table turns into a line
    // break.
    bool ok = Localization::LoadText("# comment\nA = one\nbroken line\n = no key\nA = two\nB = x\\ny\n", "lang.txt", &error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("lang.txt:3: expected KEY = text"), std::string::npos) << error;
    EXPECT_NE(error.find("lang.txt:4: empty key"), std::string::npos) << error;
    EXPECT_NE(error.find("lang.txt:5: key \"A\" is defined twice"), std::string::npos) << error;
    EXPECT_EQ(Localization::Get("A"), "two");
    EXPECT_EQ(Localization::Get("B"), "x\ny");
}

TEST_F(LabelTest, ShippedEnglishTableHasEveryGameKey) {
    ASSERT_TRUE(Localization::LoadLanguage("English"));
    const char* keys[] = {"LABEL_EMPTY_TRASH", "LABEL_REFILL_WATER", "LABEL_REFILLFUEL_MESSAGE", "LABEL_INGAME_TIMER",
                          "LABEL_TUTORIAL_MESSAGE", "LABEL_FREEPLAY_MESSAGE", "LABEL_ADVGARBAGE_MESSAGE",
                          "LABEL_FREEPLAYSTOPCLEAN_MESSAGE", "LABEL_WATERCONTAINER_ISEMPTY", "LABEL_TRASHCONTAINER_ISFULL",
                          "LABEL_TRASHCONTAINER_ISFULL_AD", "LABEL_TOTAL_COINS", "PERCENTAGE_FORMAT", "CURRENCY_FORMAT",
                          "TIME_FORMAT_TEXT", "SHORT_TIMER_FORMAT"};
    for (const char* k : keys) {
        // Existence is checked separately because a missing key returns its own name, which would
        // pass the test for empty text.
        EXPECT_TRUE(Localization::Exists(k)) << k;
        EXPECT_FALSE(Localization::Get(k).empty()) << k;
    }
    EXPECT_EQ(Log::Captured().find("Localization:"), std::string::npos) << Log::Captured();
}

}  // namespace
