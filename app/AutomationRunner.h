// The automation runner: one command a line, run between frames of the real game.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Input.h"

class AutomationRunner {
public:
    /// Reads the whole script; false with `error` set when it cannot be read or a line is malformed.
    bool Load(std::istream& in, const std::string& label, std::string& error);
    /// Runs commands until one needs frames to pass. Returns false when the script has ended
    /// (then exitCode() tells how: 0 done or quit, 1 failed expect or a command error).
    bool BeforeFrame(std::ostream& out);
    /// Called after every frame.
    void AfterFrame();
    int exitCode() const { return exitCode_; }
    /// True once the script has ended (done, quit or failed).
    bool finished() const { return finished_; }
    /// Number of the script line being run (the last one started), 0 before the first.
    int currentLine() const { return next_ == 0 ? 0 : lines_[next_ - 1].number; }

private:
    struct Line {
        int number = 0;
        std::vector<std::string> words;
    };
    bool Execute(const Line& line, std::ostream& out);
    bool Error(const Line& line, const std::string& message, std::ostream& out);

    std::vector<Line> lines_;
    size_t next_ = 0;
    long framesLeft_ = 0;
    double waitUntil_ = -1.0;
    const Line* waiting_ = nullptr;  // the wait command being run
    const Line* until_ = nullptr;    // the until command being run
    double untilLimit_ = 0.0;        // game time at which it fails
    std::vector<KeyCode> releaseNextFrame_;
    bool releasePointerNextFrame_ = false;
    int exitCode_ = 0;
    bool finished_ = false;
};

/// Splits a script line into words; double quotes keep spaces, '#' outside quotes starts a comment.
bool SplitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error);
