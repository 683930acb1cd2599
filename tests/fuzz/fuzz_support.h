#pragma once
// Shared pieces of the fuzz harnesses: a quiet log, a scratch folder for the run, and a way to
// split one input into a choice and a file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace fuzz_support {

// Silences the log once per run: the harnesses feed garbage, and the warnings are expected.
inline void quiet_log() {
    static const bool quiet = [] {
        engine::Log::set_sink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
}

// A folder of this process that lives for the whole run.
inline const std::string& scratch_dir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "woolbane-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

inline void write_file(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string_view as_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Which of `choices` an input goes to: a hash of the whole input, so that seeds taken from the
// fixtures spread over the choices and every mutation may try another one.
inline size_t pick(const uint8_t* data, size_t size, size_t choices) {
    uint64_t hash = 1469598103934665603ull;   // FNV-1a
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    return size_t(hash % choices);
}

}  // namespace fuzz_support
