// The automation runner between frames: splitting lines, comments, waits and command errors.
#include <sstream>

#include "app/AutomationRunner.h"
#include "app/Query.h"
#include "engine/Probe.h"
#include "support/EngineFixture.h"

namespace {
class Runner : public EngineFixture {
protected:
    struct Result {
        // Stays -1 when the script does not load or the frame limit runs out, which keeps both
        // apart from the codes 0 and 1 that the tests expect of a finished script.
        int exitCode = -1;
        std::string out;
        int frames = 0;
    };
    /// Runs a script the way the host does, for at most `maxFrames` frames.
    Result Run(const std::string& script, int maxFrames = 2000) {
        AutomationRunner runner;
        std::istringstream in(script);
        std::string error;
        Result r;
        if (!runner.Load(in, "test", error)) {
            r.out = error;
            return r;
        }
        std::ostringstream out;
        while (r.frames < maxFrames) {
            // Has to come before the script's commands: it opens the input frame, and the keys the
            // commands press or release then count as changes of the frame about to run.
            Input::BeginFrame();
            if (!runner.BeforeFrame(out)) {
                r.exitCode = runner.exitCode();
                break;
            }
            // A fixed step makes waits repeatable: wait 0.5 takes about 30 frames, and the default
            // limit of 2000 frames is roughly 33 seconds of game time.
            engine().RunFrame(1.0f / 60.0f);
            runner.AfterFrame();
            ++r.frames;
        }
        r.out = out.str();
        return r;
    }
};

using Words = std::vector<std::string>;
}  // namespace

TEST(ScriptLines, WordsQuotesAndComments) {
    struct Case { const char* line; Words words; };
    // A # followed by a space starts a comment, but one glued to a word depends on its place: it
    // is kept where the command still takes an argument, as in print #Crate, and dropped after the
    // last one, as in frames 10 #run. Quotes protect a #, join with the text next to them into one
    // word, and can yield an empty word. A trailing carriage return is dropped.
    const Case cases[] = {
        {"frames 10", {"frames", "10"}},
        {"# a comment line", {}},
        {"frames 10 # run a little", {"frames", "10"}},
        {"frames 10 #run", {"frames", "10"}},
        {"print #Crate:Transform.position", {"print", "#Crate:Transform.position"}},
        {"expect #GameData.exists == true #the profile", {"expect", "#GameData.exists", "==", "true"}},
        {"set Panel:UISprite.color #ff0000", {"set", "Panel:UISprite.color", "#ff0000"}},
        {"send #GameMain OnClick BTN_PLAY #go", {"send", "#GameMain", "OnClick", "BTN_PLAY"}},
        {"send Panel SetText \"# not a comment\"", {"send", "Panel", "SetText", "# not a comment"}},
        {"print \"Main Camera\":Transform.position", {"print", "Main Camera:Transform.position"}},
        {"expect log contains \"say \\\"hi\\\"\"", {"expect", "log", "contains", "say \"hi\""}},
        {"expect log contains \"Data Loaded\"\r", {"expect", "log", "contains", "Data Loaded"}},
        {"set X:Probe.label \"\"", {"set", "X:Probe.label", ""}},
    };
    for (const Case& c : cases) {
        Words w;
        std::string error;
        ASSERT_TRUE(SplitScriptLine(c.line, w, error)) << c.line << ": " << error;
        EXPECT_EQ(w, c.words) << c.line;
    }
    Words w;
    std::string error;
    EXPECT_FALSE(SplitScriptLine("send X M \"open", w, error));
    EXPECT_EQ(error, "unclosed quote");
}

TEST_F(Runner, AWaitOnAStoppedClockFailsInsteadOfHanging) {
    Time::SetTimeScale(0.0f);
    Result r = Run("frames 2\nwait 1\nprint frame\n");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("ERROR line 2: wait: game time stands still (time scale 0)"), std::string::npos) << r.out;
    EXPECT_LT(r.frames, 2000);
    Time::SetTimeScale(1.0f);
    r = Run("wait 0.5\nexpect time >= 0.5\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST_F(Runner, CommandErrorsNameTheLine) {
    GameObject* go = Make("Target");
    go->AddComponent<Probe>();
    Make("Quiet")->AddComponent<QuietProbe>();
    struct Case { const char* script; const char* expected; };
    // The fly case shows that lines are counted from 1 and that the lines before the bad one still
    // run. F1x and F13 show that a key name must match as a whole and that the function keys end
    // before 13.
    const Case cases[] = {
        {"send Target Nobody\n", "ERROR line 1: send: no component of Target answers Nobody"},
        {"send Quiet Ping 12\n", "ERROR line 1: send: no component of Quiet answers Ping 12"},
        {"print Target:Probe.numbers[x]\n", "ERROR line 1: index x is not a number"},
        {"frames 1\nfly away\n", "ERROR line 2: unknown command fly"},
        {"frames lots\n", "ERROR line 1: usage: frames N"},
        {"key Hyper\n", "ERROR line 1: unknown key Hyper"},
        {"key F1x\n", "ERROR line 1: unknown key F1x"},
        {"key F13\n", "ERROR line 1: unknown key F13"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.script);
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.script << " printed: " << r.out;
    }
    // The script opens with a UTF-8 byte order mark and mixes CRLF with LF. If the mark stayed in
    // the first word, send would be an unknown command.
    Result ok = Run("\xEF\xBB\xBFsend Target Ping\r\nsend Target Ping Blue\nexpect Target:Probe.count == 1\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
}

TEST_F(Runner, KeysTapForOneFrameDriveTheAxesAndOddCodesReadUp) {
    Result r = Run("key Space\nframes 1\nkey A down\nframes 1\nkey A up\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "a tap is released the frame after";
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    // The script ends on the release with no further BeginFrame, so the key-up edge of A is still
    // visible here.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    // Keys drive the axes headless just as in the window.
    r = Run("key Up down\nkey A down\nframes 1\n");
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // Key state lives in Input, not in the runner, so Up and A are still held from the script
    // before and must be released here for the axes to change.
    r = Run("key Up up\nkey D down\nkey A up\nframes 1\n");
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // D is let go by hand, since no script after this one would release it.
    Input::SetKey(KeyCode::D, false);
    // Codes at or beyond Count, negative ones and None must read as not pressed in all three
    // queries.
    for (KeyCode odd : {KeyCode::None, KeyCode::Count, static_cast<KeyCode>(-4), static_cast<KeyCode>(9999)}) {
        EXPECT_FALSE(Input::GetKey(odd));
        EXPECT_FALSE(Input::GetKeyDown(odd));
        EXPECT_FALSE(Input::GetKeyUp(odd));
    }
}
