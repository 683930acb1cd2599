#include "hub/studio_door.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/label3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "contracts/faded_scene_change.h"
#include "save/original_progress.h"

namespace woolbane {

StudioDoor::StudioDoor() : engine::Node3D("StudioDoor") { set_physics_process(true); }

void StudioDoor::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "scene", scene, *this);
    engine::SettingsReader::read_string(settings, "level_id", level_id, *this);
    engine::SettingsReader::read_string(settings, "level_label", level_label, *this);
    engine::Vec3 half;
    if (engine::SettingsReader::read_vec3(settings, "half_extents", half, *this)) half_extents = glm::abs(half);
}

bool StudioDoor::holds(const engine::Vec3& point) const {
    const engine::Vec3 d = point - global_position();
    return std::abs(d.x) <= half_extents.x && std::abs(d.z) <= half_extents.z && d.y >= 0.0f &&
           d.y <= 2.0f * half_extents.y;
}

std::string StudioDoor::label_text() const {
    return OriginalProgress::is_completed(level_id) ? level_label + DONE_SUFFIX : level_label;
}

void StudioDoor::on_ready() {
    auto* label = add_new_child<engine::Label3D>(LABEL_NODE);
    label->set_text(label_text());
    label->set_font_size(LABEL_FONT_SIZE);
    label->set_pixel_size(LABEL_PIXEL_SIZE);
    label->set_outline_size(4);
    label->set_billboard(engine::BillboardMode::Enabled);
    label->set_position(engine::Vec3(0.0f, LABEL_HEIGHT, 0.0f));
}

void StudioDoor::physics_process(double) {
    if (entering || scene.empty()) return;
    const engine::SceneTree* t = tree();
    const auto* wolf = t ? dynamic_cast<const engine::Node3D*>(t->first_in_group(PLAYER_GROUP)) : nullptr;
    if (wolf && holds(wolf->global_position())) enter();
}

void StudioDoor::enter() {
    entering = true;
    engine::SceneTree* t = tree();
    if (auto* faded = dynamic_cast<FadedSceneChange*>(t->singleton(FadedSceneChange::NODE_NAME))) {
        entering = faded->change_scene(scene);   // refused while another change runs: try again next frame
        return;
    }
    if (!t->change_scene(scene)) engine::Log::warning("Studio door " + name() + ": scene missing: " + scene);
}

}  // namespace woolbane
