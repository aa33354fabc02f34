#pragma once
// One small log facade for the whole program. Sinks can be swapped (tests
// capture lines; the app prints to stderr).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace escape {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Replaces the sink; returns the previous one. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (default Info).
    static void SetMinimumLevel(LogLevel level);
};

// Captures every line written while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
};

}  // namespace escape
