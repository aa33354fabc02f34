/*
 * Filters log lines by level and passes them to one replaceable sink, or to stderr when none is
 * set. The sink and the level are shared by the whole program and guarded by one mutex.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace escape {
namespace {

// Function-local statics are built on first use, so logging works even from another file's static
// initialiser.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    if (level < MinimumLevel()) return;
    LogLine line{level, std::string(text)};
    // The lock is still held here, so a sink must not log or call SetSink itself.
    if (CurrentSink()) {
        CurrentSink()(line);
    } else {
        std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

// Each capture puts back the sink it replaced, so nested captures must end in reverse order.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace escape
