#pragma once
// Level 02's icy pool, behind the sledging hill in the valley's far left corner, away from the walk
// to the pen and the hill: its water freezes whatever swims in it, and its current runs along the
// diagonal toward +x and +z, so a frozen wolf drifts into the corner. A checkpoint lies before it.
#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.h"

namespace demo {

// How far the valley floor dips at (x, z) for the icy pool (0 outside it, negative inside).
float level02_ice_dip(float x, float z);
// Its pale surface among the level's water surfaces.
void add_level02_ice_surface(engine::MeshBuilder& b);
// Its water box for environment.json: freezing (bit 24) with the current toward +x and +z (bits 28, 29).
nlohmann::json level02_ice_water_box();
// The checkpoint before it, among the level's checkpoint entries.
void add_level02_ice_checkpoint(nlohmann::json& entries);

}  // namespace demo
