// Application log: echoed to stderr and captured in memory.
#include "platform/engine/Log.h"

#include <cstdio>

namespace {
// The capture keeps the most recent lines; a long session never grows it past this.
constexpr size_t kCaptureLimit = 4u << 20;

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
void TrimCapture(std::string& c) {
    if (c.size() <= kCaptureLimit) return;
    // Cuts down to about half the limit, so trimming does not recur on each write. Past 4 MiB, the
    // search starts 2 MiB from the end and drops text through the next newline, leaving whole
    // lines; without a newline it cuts right there.
    size_t cut = c.find('\n', c.size() - kCaptureLimit / 2);
    c.erase(0, cut == std::string::npos ? c.size() - kCaptureLimit / 2 : cut + 1);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    s.captured.append(text);
    if (text.empty() || text.back() != '\n') s.captured.push_back('\n');
    // Runs after the append, so even a single oversized entry is cut back.
    TrimCapture(s.captured);
    // The level filters only the echo; the capture takes every level, without the prefix.
    if (s.echo && level >= s.echoLevel) {
        // The explicit length is needed because a string_view may lack a terminating null.
        std::fprintf(stderr, "%s%.*s%s", Prefix(level), static_cast<int>(text.size()), text.data(),
                     (text.empty() || text.back() != '\n') ? "\n" : "");
    }
}

void Log::Record(std::string_view text) {
    LogState& s = State();
    s.captured.append(text);
    if (text.empty() || text.back() != '\n') s.captured.push_back('\n');
    TrimCapture(s.captured);
}

const std::string& Log::Captured() { return State().captured; }
void Log::ClearCapture() { State().captured.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetEchoLevel(LogLevel level) { State().echoLevel = level; }
