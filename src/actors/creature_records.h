#pragma once
// CreatureRecords: what the creatures made from records share. Zone lists are read whole (every element
// a raw box); a creature made from a record is tagged with the record's resource id, which seeds its
// own random stream.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class FieldReader;
class Node;
class Rng;
}

namespace woolbane {

class OriginalCinematicActor;

class CreatureRecords {
public:
    CreatureRecords() = delete;

    // The list of raw boxes {min, max} under `key`. A list with an element that is no box fails the
    // reader; an absent list is empty, and fails it only when `required`.
    static nlohmann::json zone_list(engine::FieldReader& reader, std::string_view key, bool required);

    // Tags `creature` with `resource_id` (as the level build tags its entities) and seeds `rng` from
    // it: the run's seed mixed with the id, so that a replay of a level draws the same numbers.
    static void seed(engine::Node& creature, int64_t resource_id, engine::Rng& rng);

    // A creature poses its model itself every frame: the model's own clip playback is switched off.
    static void pose_by_hand(OriginalCinematicActor& model);
    // An instance of `worn_scene` attached under `owner` and posed by hand; none when the scene makes
    // no model actor (whatever it made is attached all the same).
    static OriginalCinematicActor* attach_posed_model(engine::Node& owner, const std::string& worn_scene);
};

}  // namespace woolbane
