#pragma once
// The elastic band's models and the wolf's pull clips: the coiled band that lies in the world, the
// bare trees it ties to, and the wolf leaning back on the band ("elastic_pull_idle") and stepping
// backward with it ("elastic_pull_move"), with their record tovik_elastic_data.json.
#include <filesystem>
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

// Level 02's model folders of the band and its trees.
inline constexpr const char* ELASTIC_BAND_FOLDER = "assets/levels/lvl_02/models/60";
inline constexpr const char* ELASTIC_TREE_FOLDER = "assets/levels/lvl_02/models/61";

std::vector<ModelSpec> elastic_models();
// Adds the pull clips to the wolf's model.
void add_elastic_pull_clips(ModelSpec& wolf);
// Writes <root>/assets/models/tovik_elastic_data.json from the wolf's pull clips.
bool write_elastic_records(const std::filesystem::path& root, const ModelSpec& wolf);

}  // namespace demo
