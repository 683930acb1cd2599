#pragma once
// Checked reading of node settings from scene descriptions. Each read either fills the value or, when
// the key is present but wrong, leaves it untouched and logs one warning naming the file, node and key.
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace engine {

class Node;

class SettingsReader {
public:
    static constexpr int INT_LIMIT = 1'000'000'000;

    // While it lives, warnings name this file (the scene loader sets it around each file).
    class Source {
    public:
        explicit Source(std::string file);
        ~Source();
        Source(const Source&) = delete;
        Source& operator=(const Source&) = delete;

    private:
        std::string previous_;
    };
    static const std::string& current_file();

    static void warn(const Node& node, std::string_view key, std::string_view problem);

    // True when the key is present and valid (the value is then written).
    static bool read_bool(const nlohmann::json& settings, const char* key, bool& out, const Node& node);
    static bool read_int(const nlohmann::json& settings, const char* key, int& out, const Node& node,
                         int min = -INT_LIMIT, int max = INT_LIMIT);
    static bool read_float(const nlohmann::json& settings, const char* key, float& out, const Node& node);
    static bool read_string(const nlohmann::json& settings, const char* key, std::string& out, const Node& node);
    static bool read_vec3(const nlohmann::json& settings, const char* key, Vec3& out, const Node& node);
    static bool read_color(const nlohmann::json& settings, const char* key, Color& out, const Node& node);  // [r,g,b] or [r,g,b,a]

    // bool, integer, number, string or [x, y, z]; nullopt for anything else.
    static std::optional<Variant> to_variant(const nlohmann::json& value);
};

}  // namespace engine
