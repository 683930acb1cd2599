#pragma once
// Level 02's snow hazards. Behind the pen's left side (between the pen and the hill, away from the
// walk to the pen) an ice block waits on a lane along x: pushed toward the pen it slides over a sheet
// of thin ice that gives way under it, knocks against the pen's fence and comes back onto a plate
// that opens a door; beside the door a snow crust stands that a stick of dynamite blows open. A second
// sheet of thin ice lies where the snowball can be rolled onto it. Left of the start, between the
// shallow pool and the walk to the hill, a minefield hides under the snow with a safe path between
// red flags across it. Hooks for level02.cpp.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.h"

namespace demo {

// The block's, the thin ice's, the crust's, the plate's and the door's model folders, added to the
// manifest "models".
void add_level02_snow_models(nlohmann::json& models);
// The block (class 79), the thin ice (76), the crust (77), the minefield (88), the plate (24) and
// the door (26), added to the entities.
void add_level02_snow_entities(nlohmann::json& entities);
// The flags along the minefield's safe path.
void add_level02_snow_scenery(engine::MeshBuilder& b);
// Merged into the files level 02 has already written: the snow records, the plate and the door in
// switches.json, the explosion of mines.json (kept when there is one), the slide, knock and blast
// sounds of runtime.json and the crack of ai_audio.json.
bool write_level02_snow_data(const std::filesystem::path& root);

}  // namespace demo
