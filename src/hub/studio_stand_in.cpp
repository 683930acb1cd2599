#include "hub/studio_stand_in.h"

#include <nlohmann/json.hpp>

#include "engine/scene/settings_reader.h"
#include "data/level_terrain.h"
#include "save/save_files.h"

namespace woolbane {

void StudioStandIn::on_enter_tree() {
    SaveFiles::initialize_studio();
    LevelTerrain::ensure_loaded(*this, collision_mesh);
}

void StudioStandIn::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "collision_mesh", collision_mesh, *this);
}

}  // namespace woolbane
