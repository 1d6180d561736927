// The application log, with a capture that tests and the automation "log" query read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    /// Writes one line (a trailing newline in the text is kept as written).
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    /// Adds a line to the capture only (the caller shows it itself).
    static void Record(std::string_view text);
    /// Everything written so far (each entry followed by a newline unless it ends in one).
    static const std::string& Captured();
    static void ClearCapture();
    /// Whether lines also go to stderr (off in tests, on in the program).
    static void SetEcho(bool echo);
    /// Lowest level echoed.
    static void SetEchoLevel(LogLevel level);
};
