// Checked reading of node settings, with warnings that name the file, node and key.
#include "engine/scene/settings_reader.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine {
namespace {
// Turns JSON node settings into engine values, refusing wrong ones without touching the caller's
// variable. The named readers share one path: look up the key, check the value, then either warn
// and return false or write it and return true. The file name used in warnings is kept per thread,
// so a Source on one thread doesn't affect warnings raised on another.
thread_local std::string t_current_file;

// The type test has to come first, because get<double>() throws on a string, array or object.
bool finite_number(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }
// A number that stays finite as a float (1e300 would turn into infinity on the way).
bool float_number(const nlohmann::json& v) { return finite_number(v) && std::fabs(v.get<double>()) <= double(FLT_MAX); }

// Checks every element before the first write, so a refused array such as [1, 2, "x"] leaves out
// as it was. out needs room for max_n floats; with fewer elements the rest keep what the caller
// put there.
bool read_floats(const nlohmann::json& v, float* out, size_t min_n, size_t max_n) {
    if (!v.is_array() || v.size() < min_n || v.size() > max_n) return false;
    for (const auto& e : v)
        if (!float_number(e)) return false;
    for (size_t i = 0; i < v.size(); ++i) out[i] = float(v[i].get<double>());
    return true;
}
}  // namespace

SettingsReader::Source::Source(std::string file) : previous_(std::move(t_current_file)) { t_current_file = std::move(file); }
SettingsReader::Source::~Source() { t_current_file = std::move(previous_); }
const std::string& SettingsReader::current_file() { return t_current_file; }

void SettingsReader::warn(const Node& node, std::string_view key, std::string_view problem) {
    std::string line;
    if (!t_current_file.empty()) line = t_current_file + ": ";
    line += "node '" + node.name() + "' setting '" + std::string(key) + "' " + std::string(problem);
    Log::warning(line);
}

bool SettingsReader::read_bool(const nlohmann::json& s, const char* key, bool& out, const Node& node) {
    auto it = s.find(key);
    // A missing key is not an error, so the caller's default stays without a warning. A key
    // holding null is present and does get the warning.
    if (it == s.end()) return false;
    if (!it->is_boolean()) { warn(node, key, "must be true or false"); return false; }
    out = it->get<bool>();
    return true;
}

bool SettingsReader::read_int(const nlohmann::json& s, const char* key, int& out, const Node& node, int min, int max) {
    auto it = s.find(key);
    if (it == s.end()) return false;
    if (!finite_number(*it)) { warn(node, key, "must be a number"); return false; }
    double d = it->get<double>();
    // Both bounds are inclusive, and 3.0 passes while 3.5 is refused. The range test also keeps
    // the cast to int below well defined.
    if (d != std::floor(d) || d < min || d > max) {
        warn(node, key, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return false;
    }
    out = int(d);
    return true;
}

bool SettingsReader::read_float(const nlohmann::json& s, const char* key, float& out, const Node& node) {
    auto it = s.find(key);
    if (it == s.end()) return false;
    if (!float_number(*it)) { warn(node, key, "must be a number"); return false; }
    out = float(it->get<double>());
    return true;
}

bool SettingsReader::read_string(const nlohmann::json& s, const char* key, std::string& out, const Node& node) {
    auto it = s.find(key);
    if (it == s.end()) return false;
    if (!it->is_string()) { warn(node, key, "must be a text"); return false; }
    out = it->get<std::string>();
    return true;
}

bool SettingsReader::read_vec3(const nlohmann::json& s, const char* key, Vec3& out, const Node& node) {
    auto it = s.find(key);
    if (it == s.end()) return false;
    float v[3];
    if (!read_floats(*it, v, 3, 3)) { warn(node, key, "must be [x, y, z]"); return false; }
    out = Vec3(v[0], v[1], v[2]);
    return true;
}

bool SettingsReader::read_color(const nlohmann::json& s, const char* key, Color& out, const Node& node) {
    auto it = s.find(key);
    if (it == s.end()) return false;
    // Alpha starts at 1 because a three-element array writes only v[0] to v[2], so [1, 0, 0] gives
    // (1, 0, 0, 1).
    float v[4] = {0, 0, 0, 1};
    if (!read_floats(*it, v, 3, 4)) { warn(node, key, "must be [r, g, b] or [r, g, b, a]"); return false; }
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

std::optional<Variant> SettingsReader::to_variant(const nlohmann::json& v) {
    if (v.is_boolean()) return Variant(v.get<bool>());
    // Has to precede the integer test, which also accepts unsigned values: 9223372036854775808
    // doesn't fit int64_t and would come out negative.
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)) return std::nullopt;
    // Integers go before the general number test, which matches them too. So 2 becomes an integer
    // Variant and 2.0 a double.
    if (v.is_number_integer()) return Variant(v.get<int64_t>());
    if (v.is_number()) {
        double d = v.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return Variant(d);
    }
    if (v.is_string()) return Variant(v.get<std::string>());
    float f[3];
    // read_floats refuses anything but an array, so null and objects fall through to nullopt as
    // well.
    if (read_floats(v, f, 3, 3)) return Variant(Vec3(f[0], f[1], f[2]));
    return std::nullopt;
}

}  // namespace engine
