#include "hub/studio_stand_in.h"

#include <nlohmann/json.hpp>

#include "engine/scene/settings_reader.h"
#include "data/level_terrain.h"
#include "hub/studio_door_status.h"
#include "save/save_files.h"

namespace woolbane {

void StudioStandIn::on_enter_tree() {
    SaveFiles::initialize_studio();
    LevelTerrain::ensure_loaded(*this, collision_mesh);
}

void StudioStandIn::on_ready() {
    // The status line takes the prompt's place: it names the door and what was won behind it.
    if (engine::Node* player = find_child(PLAYER_CHILD))
        if (engine::Node* prompt = player->find_child(ACTION_PROMPT)) prompt->set_visible(false);
    if (!find_child(StudioDoorStatus::NODE_NAME)) add_new_child<StudioDoorStatus>();
}

void StudioStandIn::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "collision_mesh", collision_mesh, *this);
}

}  // namespace woolbane
