#pragma once
// Level 02's raft pool, on the far left beyond the stone steps (x 14.5 to 19, z -7 to 0.5): a slow
// current runs along it toward -z, where the raft drifts against the bank; a fan lies on its near
// shore, and the wolf riding the raft drives it back up the pool by blowing the fan toward -z.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.h"

namespace demo {

// How far the valley floor dips at (x, z) for the raft pool (0 outside it, negative inside).
float level02_raft_dip(float x, float z);
// Its surface among the level's water surfaces.
void add_level02_raft_surface(engine::MeshBuilder& b);
// Its water box for environment.json: a slow current (bit 23) toward -z (bit 30).
nlohmann::json level02_raft_water_box();
// The raft (class 53) and the fan on the shore, and their models.
void add_level02_raft_entities(nlohmann::json& entities);
void add_level02_raft_models(nlohmann::json& models);
// rafts.json and the wake's frames.
bool write_level02_raft(const std::filesystem::path& root);

}  // namespace demo
