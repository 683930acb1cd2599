#pragma once
// Level 02's foliage: a heap of dry leaves just inside the bull's paddock gate, which rustles under
// the wolf and wakes the bull, and leaves that drift down near the paddock and the pen.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine { class MeshBuilder; }

namespace demo {

void add_level02_leaf_models(nlohmann::json& models);
void add_level02_leaf_entities(nlohmann::json& entities);
// The heap's and the leaves' records and the rustle's sound, into wildlife.json.
void add_level02_leaf_wildlife(nlohmann::json& wildlife);
// The heap lying on the snow.
void add_level02_leaf_heap(engine::MeshBuilder& b);
// The leaf sprites the heap scatters.
bool write_level02_leaf_frames(const std::filesystem::path& root);

}  // namespace demo
