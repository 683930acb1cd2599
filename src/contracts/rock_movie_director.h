#pragma once
// RockMovieDirector: what a pushable rock asks of the level's director (the object "LevelCinematics"
// under the level root) when it rolls into its movie trigger: the rolling-rock movie of a cine id,
// which the director may refuse (false) while another movie runs. Found with dynamic_cast.
#include <cstdint>

namespace engine { class Node; }

namespace woolbane {

class RockMovieDirector {
public:
    static constexpr const char* NODE_NAME = "LevelCinematics";
    virtual ~RockMovieDirector() = default;
    virtual bool start_rock_movie(int64_t cine_id, engine::Node& rock) = 0;
};

}  // namespace woolbane
