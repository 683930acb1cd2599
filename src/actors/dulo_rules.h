#pragma once
// DuloRules: the guard's rules file (dulo.json) and its sound bank (ai_audio.json), checked field by
// field. A field that is missing or of the wrong kind reads as its empty value (an empty list, 0, "")
// with one warning naming the file and the field; optional lists are empty without a warning. A bad
// box or route record is dropped with its own warning (a few shown per file, the rest summed up) and
// the others are kept; so is a route that would take the file's points past MAX_ROUTE_POINTS. A file
// that is not a JSON object reads as wholly empty, so a guard always starts whole.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace woolbane {

struct DuloRules {
    // Bits of `mode`.
    static constexpr int64_t FLUTE_MOVIE = 0x400;
    static constexpr int64_t CHASE_ANYWHERE = 0x1000;   // a chase may leave `authorized`
    static constexpr int64_t PEN_GUARD = 0x2000;        // a chase ends when the wolf leaves `authorized`
    static constexpr int64_t SLOW_WALKER = 0x8000;
    static constexpr int64_t SLOW_NEAR_HOME = 0x20000;
    static constexpr int64_t FAST_CHASE = 0x40000;
    static constexpr int64_t MAX_MODE = 0x7fffffff;
    // Route points of one file at most, over all its routes: a guard walks a few dozen.
    static constexpr size_t MAX_ROUTE_POINTS = 4096;

    // Zone lists: arrays of well-formed raw boxes {min, max}.
    nlohmann::json green = nlohmann::json::array();
    nlohmann::json orange = nlohmann::json::array();
    nlohmann::json hiding = nlohmann::json::array();
    nlohmann::json hit = nlohmann::json::array();
    nlohmann::json pursuit = nlohmann::json::array();
    nlohmann::json authorized = nlohmann::json::array();
    nlohmann::json catchable = nlohmann::json::array();
    nlohmann::json no_catch = nlohmann::json::array();
    nlohmann::json put_sheep = nlohmann::json::array();
    // Routes of raw points [x, y, z].
    std::vector<std::vector<engine::Vec3>> routes;
    int64_t mode = 0;
    double knockout_seconds = 0.0;
    double head_speed = 0.0;   // 4096ths of a turn of phase per 2 ms tick
    double max_angle = 0.0;    // degrees
    std::string head_directory;

    bool has(int64_t bit) const { return (mode & bit) != 0; }

    static DuloRules parse(const nlohmann::json& data, const std::string& file);
    static DuloRules read(const std::string& path);

    // The sound bank: sound id (decimal text) -> sound file. Entries that are not texts are dropped.
    static std::map<std::string, std::string> parse_sounds(const nlohmann::json& data, const std::string& file);
    static std::map<std::string, std::string> read_sounds(const std::string& path);
};

}  // namespace woolbane
