// StartPassageBoundary: the wolf-only walls of level 02's start passage.
#include "levels/start_passage_boundary.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "engine/physics/shape.h"
#include "data/game_space.h"
#include "levels/imported_level.h"
#include "data/level_collision_layers.h"
#include "levels/level_wolf.h"
#include "levels/original_player_boundaries.h"

namespace woolbane {

using engine::Vec3;

StartPassageBoundary::StartPassageBoundary() : engine::Node3D(NODE_NAME) {}

void StartPassageBoundary::wall_boxes(WallBox (&out)[WALL_COUNT]) const {
    const float side_z = opening_width * 0.5f + side_extent * 0.5f;
    out[0] = {"LeftBypass", Vec3(0, wall_height * 0.5f, -side_z), Vec3(wall_depth, wall_height, side_extent)};
    out[1] = {"RightBypass", Vec3(0, wall_height * 0.5f, side_z), Vec3(wall_depth, wall_height, side_extent)};
    out[2] = {"OverRock", Vec3(0, (opening_height + wall_height) * 0.5f, 0),
              Vec3(wall_depth, wall_height - opening_height, opening_width)};
}

void StartPassageBoundary::on_ready() {
    if (built_) return;
    // Set before the rock is looked up, so a level without the rock is not tried again.
    built_ = true;
    // The passage stands at the rock's definition, on the ground plane.
    const auto* level = dynamic_cast<const ImportedLevel*>(parent());
    const EntityRecord* rock = nullptr;
    // Both the rock's node and its record are required; the position is taken from the record, so
    // it does not depend on where the node stands now.
    if (level && level->find_child(ROCK_NAME)) {
        auto it = std::find_if(level->entities.begin(), level->entities.end(),
                               [](const EntityRecord& e) { return e.node_name() == ROCK_NAME; });
        if (it != level->entities.end()) rock = &*it;
    }
    if (!rock) {
        engine::Log::warning(std::string("Start passage skipped: no rock \"") + ROCK_NAME + "\" in the level");
        return;
    }
    set_global_position(GameSpace::from_export(Vec3(rock->pos.x, 0.0f, rock->pos.z)));
    if (engine::CharacterBody* wolf = LevelWolf::body(*this)) {
        // The boundary bit is added to the wolf's mask, which keeps the other layers it already
        // collides with.
        wolf->set_collision_mask(wolf->collision_mask() | LevelCollisionLayers::WOLF_BOUNDARY);
    }
    WallBox walls[WALL_COUNT];
    wall_boxes(walls);
    for (const WallBox& w : walls) {
        auto body = OriginalPlayerBoundaries::boundary_body(w.name);
        body->set_position(w.centre);
        body->set_meta(RUN_IMPACT_EXEMPT_META, true);
        // The shape takes half extents: a side wall of 0.6 by 10 by 13 is passed as 0.3, 5 and
        // 6.5.
        body->add_shape(engine::Shape::box(w.size * 0.5f));
        add_child(std::move(body));
    }
}

}  // namespace woolbane
