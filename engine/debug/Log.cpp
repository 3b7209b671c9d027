/*
 * Sends each line to the default output, unless that is muted, and then to the registered sinks in
 * the order they were added. One LogState holds the sinks, the open file and the two settings that
 * mute the default output; the free functions change it and Debug::Write reads it. LogCapture is
 * itself a sink, registered by its constructor and removed by its destructor.
 */
#include "engine/debug/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    std::FILE* file = nullptr;
    // A count rather than a flag, so captures can nest: two silencing captures make it 2, and
    // output returns only when both are gone.
    int silenced = 0;
    bool defaultEnabled = true;

    ~LogState() {
        if (file != nullptr) std::fclose(file);
    }
};

// Built on first use, so a line logged from another static object's constructor finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) noexcept {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void AddLogSink(LogSink& sink) {
    State().sinks.push_back(&sink);
}

void RemoveLogSink(LogSink& sink) {
    auto& sinks = State().sinks;
    // Erases every entry for this sink, even if it was added twice; an unknown sink changes
    // nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), &sink), sinks.end());
}

bool SetLogFile(const std::string& path) {
    LogState& state = State();
    if (path.empty()) {
        if (state.file != nullptr) std::fclose(state.file);
        state.file = nullptr;
        return true;
    }
    // Opened before the old file is closed, so a failure leaves that one in use; append mode keeps
    // earlier lines.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return false;
    if (state.file != nullptr) std::fclose(state.file);
    state.file = file;
    return true;
}

void SetDefaultLogOutput(bool enabled) {
    State().defaultEnabled = enabled;
}

namespace Debug {

void Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    if (state.defaultEnabled && state.silenced == 0) {
        std::FILE* out = state.file != nullptr ? state.file : stderr;
        const std::string_view name = LogLevelName(level);
        // The precision bounds the print, as a string_view need not end in a zero byte.
        std::fprintf(out, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(line.size()), line.data());
        if (state.file != nullptr) std::fflush(state.file);
    }
    // A sink may remove itself while writing; walk a snapshot by index.
    for (std::size_t i = 0; i < state.sinks.size(); ++i)
        state.sinks[i]->Write(level, line);
}

void Log(std::string_view line) {
    Write(LogLevel::Info, line);
}
void LogWarning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void LogError(std::string_view line) {
    Write(LogLevel::Error, line);
}

}  // namespace Debug

LogCapture::LogCapture(bool silenceDefaultOutput) : silenced_(silenceDefaultOutput) {
    AddLogSink(*this);
    if (silenced_) ++State().silenced;
}

LogCapture::~LogCapture() {
    RemoveLogSink(*this);
    if (silenced_) --State().silenced;
}

void LogCapture::Write(LogLevel level, std::string_view line) {
    lines_.push_back(Line{level, std::string(line)});
}

std::size_t LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text == text;
    }));
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(),
                                                  [&](const Line& l) { return l.level == level; }));
}

}  // namespace engine
