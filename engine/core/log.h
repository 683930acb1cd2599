#pragma once
// Console log: informational, warning and error lines, as the game prints them.
// Tests can capture the lines through a sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);

    // Replaces the console output (tests); an empty sink restores the console.
    static void set_sink(Sink sink);
    // Warnings and errors print once per distinct text when quiet_repeats is on.
    static void set_quiet_repeats(bool on);
};

// Collects every log line while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line { LogLevel level; std::string text; };
    const std::vector<Line>& lines() const { return lines_; }
    int count(LogLevel level) const;
    bool contains(std::string_view fragment) const;
    bool contains(LogLevel level, std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

}  // namespace engine
