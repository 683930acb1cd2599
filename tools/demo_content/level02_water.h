#pragma once
// Level 02's water, in the valley's front left corner away from the walk to the pen and the hill: a
// shallow pool with a gentle bank, a deep pool where a piranha lives and a long deep pool a shark
// patrols, with a checkpoint beside them.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace demo {

// How far the valley floor dips at (x, z) for the pools (0 outside them, negative inside).
float level02_pool_dip(float x, float z);
// The colour of the valley floor where it dips `dip` metres under a pool, from its `snow` colour.
engine::Color level02_pool_bed(const engine::Color& snow, float dip);
// The water surfaces, a see-through surface of the scenery over the pools.
void add_level02_water_surfaces(engine::Mesh& mesh);
// The piranha and the shark among the level's entities, their models in the manifest, the pools'
// checkpoint among its entries.
void add_level02_water_entities(nlohmann::json& entities);
void add_level02_water_models(nlohmann::json& models);
void add_level02_water_checkpoint(nlohmann::json& entries);
// environment.json, sharks.json, and the bubble and ripple frames.
bool write_level02_water(const std::filesystem::path& root);

}  // namespace demo
