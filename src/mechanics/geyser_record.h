#pragma once
// GeyserRecord: one record of a level's geysers.json, checked field by field: an entry geyser (72),
// an output geyser (73) or a whirlpool (186), its model actor's name, the boxes in which it takes
// actors, the output it feeds, the times of its cycle and, for an output, the two lines of its jet in
// world space. A record that fails any field is dropped whole, with one warning naming the field.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/game_space.h"
#include "engine/core/math.h"

namespace engine { class CappedWarnings; }

namespace woolbane {

struct GeyserRecord {
    static constexpr int ENTRY = 72;
    static constexpr int OUTPUT = 73;
    static constexpr int WHIRLPOOL = 186;
    static constexpr double MAX_SECONDS = 3600.0;

    std::string class_name;
    int res = 0;
    int class_id = 0;
    std::vector<GameSpace::WorldBox> detect;
    int output = -1;                               // entries and whirlpools: the output's resource id
    double idle_seconds = 0.0;
    std::optional<double> active_seconds;
    double cork_seconds = 0.0;
    double transit_seconds = 0.0;
    bool always = false;
    std::array<engine::Vec3, 2> trajectory{};      // outputs: base and top, world points
    std::array<engine::Vec3, 2> wolf_trajectory{};

    bool is_entry() const { return class_id == ENTRY; }
    bool is_output() const { return class_id == OUTPUT; }
    bool is_whirlpool() const { return class_id == WHIRLPOOL; }
    // "<class_name>_<res>": the model actor's name under the level root.
    std::string node_name() const;
    // Whether `point` lies in one of the detection boxes (height included).
    bool detects(const engine::Vec3& point) const;

    // `index` is the record's place in the file, for the warning.
    static std::optional<GeyserRecord> read(const nlohmann::json& record, const std::string& source, size_t index,
                                            engine::CappedWarnings& warnings);
};

}  // namespace woolbane
