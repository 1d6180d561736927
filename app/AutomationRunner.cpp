// Script commands: input, messages, calls, fields, scene loads, queries and expectations.
#include "app/AutomationRunner.h"

#include <cstdlib>
#include <string_view>

#include "app/Query.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace {
/// Whether the next word of a command may be a "#..." word: an OBJECT or QUERY ("#Tag"), or the
/// VALUE of set / expect (a colour such as #ff0000). Anywhere else '#' starts a comment.
bool TakesHashWord(const std::vector<std::string>& words) {
    // The count of words already split tells which place comes next. In "set
    // #Tag:Transform.position #ff0000" both '#' words are kept, at sizes 1 and 2; in "tap #Start
    // #note" the size is 2 and the command is tap, so "#note" starts a comment.
    if (words.empty()) return false;
    const std::string& cmd = words[0];
    switch (words.size()) {
    case 1: return cmd == "tap" || cmd == "send" || cmd == "call" || cmd == "set" || cmd == "print" || cmd == "expect" ||
                   cmd == "until";
    case 2: return cmd == "set";
    // Place 3 is the VALUE, after QUERY and OP; the OP place (size 2) takes no '#' word for these
    // commands.
    case 3: return cmd == "expect" || cmd == "until";
    default: return false;
    }
}
}  // namespace

bool SplitScriptLine(const std::string& text, std::vector<std::string>& words, std::string& error) {
    words.clear();
    // Lines written on Windows end in CR LF.
    std::string_view line = text;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // This test runs only where a word begins, so a '#' in the middle of a word, as in a#b, is
        // an ordinary character.
        if (c == '#') {
            // A '#' followed by a blank, another '#' or the end of the line is a comment even
            // where a '#' word is allowed, so "print # note" leaves print without its argument.
            bool bare = i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '\t' || line[i + 1] == '#';
            if (bare || !TakesHashWord(words)) break;
        }
        std::string w;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    w += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') { closed = true; ++i; break; }
                w += line[i++];
            }
            if (!closed) { error = "unclosed quote"; return false; }
            // a quoted word may continue unquoted: "Main Camera":Transform.position
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                if (line[i] == '"') {
                    ++i;
                    while (i < line.size() && line[i] != '"') w += line[i++];
                    if (i >= line.size()) { error = "unclosed quote"; return false; }
                    ++i;
                } else {
                    w += line[i++];
                }
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                // Quotes may open in the middle of a word and are dropped: Name:"two words"
                // becomes the one word Name:two words.
                if (line[i] == '"') {
                    ++i;
                    while (i < line.size() && line[i] != '"') w += line[i++];
                    if (i >= line.size()) { error = "unclosed quote"; return false; }
                    ++i;
                } else {
                    w += line[i++];
                }
            }
        }
        // The word is added even when it is empty, so "" passes an empty argument and commands
        // can't take a present word for a non-empty one.
        words.push_back(w);
    }
    return true;
}

// The whole script is split before anything runs, so a malformed last line stops the run before
// its first command. It must not be called once the script has started: waiting_ and until_ point
// into lines_, and adding to the vector can move its elements.
bool AutomationRunner::Load(std::istream& in, const std::string& label, std::string& error) {
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        if (n == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark from an editor
        Line line;
        line.number = n;
        std::string e;
        if (!SplitScriptLine(text, line.words, e)) {
            error = label + ":" + std::to_string(n) + ": " + e;
            return false;
        }
        // Blank and comment lines are dropped here but still counted in n, so messages show the
        // editor's line numbers and Execute can rely on words[0] being there.
        if (!line.words.empty()) lines_.push_back(std::move(line));
    }
    return true;
}

// The result is false in every case, so a caller can end the script and report the reason with one
// "return Error(...)".
bool AutomationRunner::Error(const Line& line, const std::string& message, std::ostream& out) {
    out << "ERROR line " << line.number << ": " << message << std::endl;
    exitCode_ = 1;
    finished_ = true;
    return false;
}

// A command that needs time only records what it waits for (framesLeft_, until_ or waitUntil_) and
// returns; each later call tests these in turn and goes on to the next command once none holds.
// The caller must pair each frame run with AfterFrame, or a frame count never goes down.
bool AutomationRunner::BeforeFrame(std::ostream& out) {
    // Releases come before every early return: a tapped key is down for exactly one frame, even
    // when the script is in the middle of a longer pause.
    for (KeyCode k : releaseNextFrame_) Input::SetKey(k, false);
    releaseNextFrame_.clear();
    if (releasePointerNextFrame_) {
        Input::SetPointer(false, Input::mousePosition());
        releasePointerNextFrame_ = false;
    }
    if (finished_) return false;
    if (framesLeft_ > 0) return true;
    if (until_) {
        // Runs frames until the comparison holds, or fails when the game-time limit has passed.
        const auto& w = until_->words;
        std::string value, error;
        bool ok = false;
        // The query is read afresh before each frame, so an object that can no longer be found
        // ends the script with an error at once instead of at the time limit.
        if (!query::Read(w[1], value, error) || !query::Compare(value, w[2], w[3], ok, error))
            return Error(*until_, error, out);
        // The comparison is tested before the limit, so a value that comes right on the very last
        // frame still passes.
        if (!ok) {
            // The small margin absorbs rounding in the game time: with a limit of 2.0, a clock at
            // 1.9999999995 counts as having reached it and no extra frame runs.
            if (Time::time() + 1e-9 < untilLimit_) {
                if (Time::timeScale() <= 0.0f)
                    return Error(*until_, "until: game time stands still (time scale 0)", out);
                return true;
            }
            std::string shown = value.size() > 400 ? value.substr(0, 400) + "..." : value;
            out << "FAIL line " << until_->number << ": " << w[1] << " " << w[2] << " " << w[3] << " not within "
                << w[4] << " s (was " << shown << ")" << std::endl;
            exitCode_ = 1;
            finished_ = true;
            until_ = nullptr;
            return false;
        }
        // Clearing until_ lets control fall through to the command loop, so the next command runs
        // before this same frame.
        until_ = nullptr;
    }
    // Any negative value means that no wait is pending, which is why the field goes back to -1
    // below.
    if (waitUntil_ >= 0) {
        if (Time::time() + 1e-9 < waitUntil_) {
            // A stopped game clock would hold the script for ever.
            if (Time::timeScale() <= 0.0f)
                return Error(*waiting_, "wait: game time stands still (time scale 0); use frames", out);
            return true;
        }
        waitUntil_ = -1.0;
    }
    while (next_ < lines_.size()) {
        // next_ moves on before the command runs, so currentLine() names the command in progress
        // and a finished wait resumes at the one after it.
        const Line& line = lines_[next_++];
        if (!Execute(line, out)) return false;
        // Commands that set no pause run back to back with no frame between them: a set followed
        // by an expect sees the game before it has reacted to the change.
        if (framesLeft_ > 0 || waitUntil_ >= 0 || until_) return true;
    }
    finished_ = true;
    return false;
}

void AutomationRunner::AfterFrame() {
    // For "frames 2" the count is 2 before the first frame, 1 after it and 0 after the second, and
    // the following BeforeFrame goes on with the script.
    if (framesLeft_ > 0) --framesLeft_;
}

namespace {
bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod must use up the whole word: "12px" stops at 'p' and is refused. An empty word stops
    // at its terminator as well, so it needs its own test.
    return !s.empty() && end && *end == '\0';
}
}  // namespace

// True means the script may go on, perhaps after a pause; false means it has ended, with finished_
// and exitCode_ already set. Each branch checks the word count first, and the short-circuit ||
// keeps w[1] and later words from being read when they are absent.
bool AutomationRunner::Execute(const Line& line, std::ostream& out) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    // The bounds count arguments without the command word, so need(1, 2) accepts two or three
    // words.
    auto need = [&](size_t lo, size_t hi) {
        return w.size() >= lo + 1 && w.size() <= hi + 1;
    };
    std::string error;
    if (cmd == "frames") {
        double n;
        // Written as !(n >= 0) so that "nan", which strtod accepts, is refused along with negative
        // numbers.
        if (!need(1, 1) || !ParseNumber(w[1], n) || !(n >= 0)) return Error(line, "usage: frames N", out);
        framesLeft_ = n < 1e15 ? static_cast<long>(n) : static_cast<long>(1e15);
        return true;
    }
    if (cmd == "wait") {
        double s;
        if (!need(1, 1) || !ParseNumber(w[1], s) || !(s >= 0)) return Error(line, "usage: wait SECONDS", out);
        // Even "wait 0" lets one frame pass, since the time set here is not negative and
        // BeforeFrame pauses on it.
        waitUntil_ = Time::time() + s;
        waiting_ = &line;
        return true;
    }
    if (cmd == "key") {
        if (!need(1, 2)) return Error(line, "usage: key NAME [tap|down|up]", out);
        KeyCode k = Input::KeyFromName(w[1]);
        if (k == KeyCode::None) return Error(line, "unknown key " + w[1], out);
        std::string how = w.size() > 2 ? w[2] : "tap";
        // "down" queues no release, so the key stays held until a later "up"; only a tap enters
        // the list that BeforeFrame empties.
        if (how == "down") Input::SetKey(k, true);
        else if (how == "up") Input::SetKey(k, false);
        else if (how == "tap") { Input::SetKey(k, true); releaseNextFrame_.push_back(k); }
        else return Error(line, "key takes tap, down or up", out);
        return true;
    }
    if (cmd == "axis") {
        double v;
        if (!need(2, 2) || (w[1] != "Horizontal" && w[1] != "Vertical") || !ParseNumber(w[2], v))
            return Error(line, "usage: axis Horizontal|Vertical VALUE", out);
        Input::SetAxisSource(w[1], Input::kScriptSource, static_cast<float>(v));
        return true;
    }
    if (cmd == "tilt") {
        double x, y, z;
        if (!need(3, 3) || !ParseNumber(w[1], x) || !ParseNumber(w[2], y) || !ParseNumber(w[3], z))
            return Error(line, "usage: tilt X Y Z", out);
        Input::SetAcceleration({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
        return true;
    }
    if (cmd == "pointer") {
        double x, y;
        if (!need(3, 3) || !ParseNumber(w[2], x) || !ParseNumber(w[3], y))
            return Error(line, "usage: pointer down|up|move X Y", out);
        glm::vec2 p{static_cast<float>(x), static_cast<float>(y)};
        if (w[1] == "down") Input::SetPointer(true, p);
        else if (w[1] == "up") Input::SetPointer(false, p);
        else if (w[1] == "move") Input::MovePointer(p);
        else return Error(line, "pointer takes down, up or move", out);
        return true;
    }
    if (cmd == "tap") {
        if (!need(1, 1)) return Error(line, "usage: tap OBJECT", out);
        GameObject* go = query::FindObject(w[1]);
        if (!go) return Error(line, "no object " + w[1], out);
        auto& locate = Engine::Get().locateUI;
        glm::vec2 p;
        // locate is empty when nothing has installed the UI lookup; that case and an object it
        // can't place give the same message. On success it fills p with the point to press.
        if (!locate || !locate(go, p)) return Error(line, w[1] + " is not a visible UI object", out);
        Input::SetPointer(true, p);
        // The release is not held up by the frame count set below, because BeforeFrame handles
        // releases before it looks at framesLeft_.
        releasePointerNextFrame_ = true;
        // The press is seen this frame and the release (the click) the next: the command after
        // a tap sees what the click did.
        framesLeft_ = 2;
        return true;
    }
    if (cmd == "send") {
        if (!need(2, 3)) return Error(line, "usage: send OBJECT MESSAGE [ARG]", out);
        GameObject* go = query::FindObject(w[1]);
        if (!go) return Error(line, "no object " + w[1], out);
        // Unlike a send in the game, a send nobody answers is an error here: it is nearly always a
        // misspelt message or argument.
        if (go->SendMessageText(MessageId(w[2]), w.size() > 3 ? &w[3] : nullptr) == 0)
            return Error(line, "send: no component of " + w[1] + " answers " + w[2] + (w.size() > 3 ? " " + w[3] : "") +
                                   (go->activeInHierarchy() ? "" : " (the object is inactive)"), out);
        return true;
    }
    if (cmd == "call") {
        if (!need(1, 2)) return Error(line, "usage: call OBJECT:Component.Method [ARG]", out);
        if (!query::Call(w[1], w.size() > 2 ? &w[2] : nullptr, error)) return Error(line, error, out);
        return true;
    }
    if (cmd == "set") {
        if (!need(2, 2)) return Error(line, "usage: set OBJECT:Component.field VALUE", out);
        if (!query::Write(w[1], w[2], error)) return Error(line, error, out);
        return true;
    }
    if (cmd == "load") {
        if (!need(1, 1)) return Error(line, "usage: load SCENE", out);
        char* end = nullptr;
        long index = std::strtol(w[1].c_str(), &end, 10);
        // "1" is used up entirely and is an index, while "2b.xml" stops at 'b' and is loaded as a
        // file.
        if (*end == '\0' && !w[1].empty()) {
            if (Engine::Get().ScenePath(static_cast<int>(index)).empty()) return Error(line, "no scene " + w[1], out);
            Engine::Get().LoadScene(static_cast<int>(index));
        } else {
            Engine::Get().LoadSceneFile(w[1]);
        }
        framesLeft_ = 1;  // the load happens at the end of the next frame
        return true;
    }
    if (cmd == "print") {
        if (!need(1, 1)) return Error(line, "usage: print QUERY", out);
        std::string value;
        if (!query::Read(w[1], value, error)) return Error(line, error, out);
        out << w[1] << " = " << value << std::endl;
        return true;
    }
    if (cmd == "until") {
        double s;
        if (!need(4, 4) || !ParseNumber(w[4], s) || !(s >= 0)) return Error(line, "usage: until QUERY OP VALUE SECONDS", out);
        std::string value;
        bool ok = false;
        // The first check is made at once, so a bad query or operator is reported before any frame
        // runs, and a condition that already holds costs no frame.
        if (!query::Read(w[1], value, error) || !query::Compare(value, w[2], w[3], ok, error)) return Error(line, error, out);
        if (ok) return true;
        until_ = &line;
        // The limit counts game time from now. With a limit of 0 seconds one frame still runs
        // before BeforeFrame checks again and fails.
        untilLimit_ = Time::time() + s;
        return true;
    }
    if (cmd == "expect") {
        if (!need(3, 3)) return Error(line, "usage: expect QUERY OP VALUE", out);
        std::string value;
        // A query that can't be read is reported as ERROR and a comparison that doesn't hold as
        // FAIL; both end the script with exit code 1.
        if (!query::Read(w[1], value, error)) return Error(line, error, out);
        bool ok = false;
        if (!query::Compare(value, w[2], w[3], ok, error)) return Error(line, error, out);
        if (!ok) {
            std::string shown = value.size() > 400 ? value.substr(0, 400) + "..." : value;
            out << "FAIL line " << line.number << ": " << w[1] << " " << w[2] << " " << w[3] << " (was " << shown
                << ")" << std::endl;
            exitCode_ = 1;
            finished_ = true;
            return false;
        }
        return true;
    }
    if (cmd == "screenshot") {
        if (!need(1, 1)) return Error(line, "usage: screenshot FILE", out);
        auto& shot = Engine::Get().screenshot;
        if (!shot) return Error(line, "screenshot: no renderer in this run", out);
        if (!shot(w[1], error)) return Error(line, "screenshot: " + error, out);
        return true;
    }
    if (cmd == "app") {
        if (!need(1, 1) || (w[1] != "pause" && w[1] != "resume")) return Error(line, "usage: app pause|resume", out);
        Engine::Get().NotifyApplicationPause(w[1] == "pause");
        return true;
    }
    if (cmd == "quit") {
        // No message is printed; BeforeFrame passes the false on and the remaining lines never
        // run.
        finished_ = true;
        exitCode_ = 0;
        return false;
    }
    return Error(line, "unknown command " + cmd, out);
}
