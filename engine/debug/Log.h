// The debug log: information, warning and error lines.
//
// Game code writes one plain line per misuse or missing set-up and carries on with a harmless
// default; it never throws. Lines go to standard error (or a file, see SetLogFile) and to every
// registered sink. Tests register a LogCapture to assert "writes the error line X".
//
// Main thread only. Depends on the standard library alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

[[nodiscard]] std::string_view LogLevelName(LogLevel level) noexcept;

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Registers a sink that the caller keeps alive until RemoveLogSink.
void AddLogSink(LogSink& sink);
void RemoveLogSink(LogSink& sink);

// Sends the default output to a file instead of standard error; an empty path restores standard
// error. Returns false (and keeps the old output) when the file cannot be opened.
bool SetLogFile(const std::string& path);

// Turns the default output (standard error or the log file) on or off; sinks always receive.
void SetDefaultLogOutput(bool enabled);

namespace Debug {
void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);
void Write(LogLevel level, std::string_view line);
}  // namespace Debug

// Collects every line written while it lives. By default it also silences the default output so
// that expected errors do not clutter a test run.
class LogCapture final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool silenceDefaultOutput = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override;

    [[nodiscard]] const std::vector<Line>& Lines() const noexcept { return lines_; }
    // Lines of this level whose text equals `text` exactly.
    [[nodiscard]] std::size_t Count(LogLevel level, std::string_view text) const;
    [[nodiscard]] bool Has(LogLevel level, std::string_view text) const {
        return Count(level, text) > 0;
    }
    // All lines of one level.
    [[nodiscard]] std::size_t Count(LogLevel level) const;
    void Clear() noexcept { lines_.clear(); }

private:
    std::vector<Line> lines_;
    bool silenced_;
};

}  // namespace engine
