// Application log: echoed to stderr and captured in memory.
#include "platform/engine/Log.h"

#include <cstdio>

namespace {
struct LogState {
    std::string captured;
    bool echo = false;
    LogLevel echoLevel = LogLevel::Info;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return "[debug] ";
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    s.captured.append(text);
    if (text.empty() || text.back() != '\n') s.captured.push_back('\n');
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "%s%.*s%s", Prefix(level), static_cast<int>(text.size()), text.data(),
                     (text.empty() || text.back() != '\n') ? "\n" : "");
    }
}

void Log::Record(std::string_view text) {
    LogState& s = State();
    s.captured.append(text);
    if (text.empty() || text.back() != '\n') s.captured.push_back('\n');
}

const std::string& Log::Captured() { return State().captured; }
void Log::ClearCapture() { State().captured.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetEchoLevel(LogLevel level) { State().echoLevel = level; }
