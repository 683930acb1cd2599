/*
 * Sends each log line to the console or to a replaceable sink, under one mutex that also guards
 * the settings and the set of lines already seen. The level helpers all go through one write step,
 * which tries the sink first, then the repeat filter, then the console. A capture object installs
 * itself as that sink while it lives.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace engine {
namespace {
std::mutex g_log_mutex;
Log::Sink g_sink;
bool g_quiet_repeats = false;
std::set<std::string> g_seen;
}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::warning(std::string_view line) { write(LogLevel::Warning, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    if (g_sink) {
        // The sink runs with the mutex held, so it must not log or change log settings itself. It
        // also gets repeats, as the filter comes later.
        g_sink(level, line);
        return;
    }
    if (g_quiet_repeats && level != LogLevel::Info) {
        // The key is the text without its level, so a warning and an error with equal text print
        // once between them.
        if (!g_seen.insert(std::string(line)).second) return;
    }
    switch (level) {
        case LogLevel::Info: std::fprintf(stdout, "%.*s\n", int(line.size()), line.data()); std::fflush(stdout); break;
        case LogLevel::Warning: std::fprintf(stderr, "WARNING: %.*s\n", int(line.size()), line.data()); break;
        case LogLevel::Error: std::fprintf(stderr, "ERROR: %.*s\n", int(line.size()), line.data()); break;
    }
}

void Log::set_sink(Sink sink) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_sink = std::move(sink);
}

void Log::set_quiet_repeats(bool on) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_quiet_repeats = on;
}

LogCapture::LogCapture() {
    Log::set_sink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}
// Goes back to the console, not to a sink that was set before the capture.
LogCapture::~LogCapture() { Log::set_sink({}); }

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level;
    return n;
}
bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
