#pragma once
// Level 02's elastic band, in the back right corner of the valley behind the sheep pen: a chasm with
// no floor cut into the valley floor there, one tree at its edge to tie the band to and jump off from
// (the band brings the wolf back up), and two trees in a row before it that string the band into a
// slingshot across the chasm, with a sheep grazing between the slingshot and the edge. The band itself
// lies behind the pen. Hooks for level02.cpp.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.h"

namespace demo {

// True for a cell of the valley floor (by its centre) that lies in the chasm: the floor has a hole there.
bool level02_in_chasm(float x, float z);
// The chasm's rock walls, down from the valley floor (the scenery and the collision both have them).
void add_level02_chasm_walls(engine::MeshBuilder& b);
// The band's and the trees' model folders, added to the manifest's "models".
void add_level02_elastic_models(nlohmann::json& models);
// The band (class 42), its three trees (class 45) and the sheep in the slingshot's path.
void add_level02_elastic_entities(nlohmann::json& entities);
// elastic.json, port_balance.json and the band's two sounds (audio/284.wav, audio/235.wav).
bool write_level02_elastic(const std::filesystem::path& level_dir);

}  // namespace demo
