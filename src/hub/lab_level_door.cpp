// LabLevelDoor: what the door names, when it may be used, its opening and fade, and the hand-over to
// the loading screen.
#include "hub/lab_level_door.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "models/original_cinematic_actor.h"
#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "contracts/inventory_contract.h"
#include "text/game_localization.h"
#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "contracts/loading_screen.h"

namespace woolbane {

namespace {
// The scene root holding a node: its ancestor right below the tree's root.
const engine::Node* scene_root_of(const engine::Node& node) {
    const engine::Node* n = &node;
    while (n->parent() && n->parent()->parent()) n = n->parent();
    return n;
}
}  // namespace

LabLevelDoor::LabLevelDoor() : engine::Node3D(TYPE_NAME) {}
LabLevelDoor::~LabLevelDoor() = default;

OriginalCinematicActor* LabLevelDoor::visual() const { return visual_.get(); }

void LabLevelDoor::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "level_scene", level_scene, *this);
    engine::SettingsReader::read_string(settings, "level_label", label, *this);
    engine::SettingsReader::read_bool(settings, "resume_saved_checkpoint", resume_saved_checkpoint, *this);
    engine::SettingsReader::read_bool(settings, "sequential_progress", sequential_progress, *this);
}

void LabLevelDoor::on_ready() {
    add_to_group(WorldInteractableContract::GROUP);
    std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(MODEL_SCENE);
    if (auto* actor = dynamic_cast<OriginalCinematicActor*>(model.get())) {
        visual_ = actor;
        add_child(std::move(model));
        actor->sample_animation(CLOSED_CLIP, 0.0);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] what the door names

std::string LabLevelDoor::level_identity() const {
    std::string name = std::filesystem::path(level_scene).filename().string();
    name = name.substr(0, name.find('.'));
    if (name.rfind(SCENE_PREFIX, 0) != 0) return {};
    const std::string level = "lvl_" + name.substr(std::string_view(SCENE_PREFIX).size());
    return OriginalProgress::valid_level(level) ? level : std::string();
}

bool LabLevelDoor::is_unlocked() const {
    return !sequential_progress || OriginalProgress::is_level_unlocked(level_identity());
}

std::string LabLevelDoor::action_text() const { return GameLocalization::ui(ENTER_PREFIX) + label; }

std::string LabLevelDoor::status_text() const {
    const std::string level = level_identity();
    if (level.empty()) return action_text();
    const int number = OriginalProgress::level_number(level);
    int entry = STATUS_OPEN;
    if (OriginalProgress::is_completed(level))
        entry = number == 0 || OriginalProgress::has_clock(level) ? STATUS_DONE_WITH_CLOCK : STATUS_DONE;
    return engine::format_checked("%s %s: %s", GameLocalization::text(STATUS_BANK, STATUS_LIST, STATUS_HEAD),
                                  ORIGINAL_LEVEL_LABELS[size_t(number)], GameLocalization::text(STATUS_BANK, STATUS_LIST, entry));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] when it may be used

WolfBody* LabLevelDoor::actor() const { return dynamic_cast<WolfBody*>(actor_.get()); }

bool LabLevelDoor::near_enough(const WolfBody& wolf) const {
    return glm::distance(wolf.body().global_position(), global_position()) < USE_DISTANCE;
}

bool LabLevelDoor::can_interact(WolfBody& wolf) {
    return is_unlocked() && !entering_ && wolf.can_use_item() && near_enough(wolf) &&
           engine::SceneLoader::resolve(level_scene).has_value();
}

bool LabLevelDoor::can_show_status(WolfBody& wolf) const {
    const InventoryContract* inventory = wolf.companions().inventory();
    return !entering_ && is_visible_in_tree() && wolf.can_use_item() && !(inventory && inventory->wheel_open()) &&
           near_enough(wolf);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the entry

bool LabLevelDoor::interact(WolfBody& wolf) {
    if (!can_interact(wolf)) return false;
    actor_ = engine::WeakRef<engine::Node>(&wolf.body());
    wolf.interrupt_actions();
    wolf.set_cinematic_controls_locked(true);
    wolf.companions().set_fade_amount(0.0f);
    entering_ = true;
    time_ = 0.0;
    return true;
}

double LabLevelDoor::open_duration() const {
    const OriginalCinematicActor* model = visual_.get();
    const RigClip* clip = model ? model->rig().clip(OPEN_CLIP) : nullptr;
    return clip ? clip->duration : 0.0;
}

void LabLevelDoor::process(double delta) {
    if (!entering_) return;
    time_ += delta;
    const double opening = open_duration();
    if (OriginalCinematicActor* model = visual_.get()) model->sample_animation(OPEN_CLIP, time_);
    // The door opens fully, then the screen darkens.
    if (WolfBody* wolf = actor())
        wolf->companions().set_fade_amount(float(std::clamp((time_ - opening) / FADE_SECONDS, 0.0, 1.0)));
    if (time_ >= opening + FADE_SECONDS) hand_over();
}

void LabLevelDoor::hand_over() {
    entering_ = false;
    const engine::Node* scene = scene_root_of(*this);
    if (engine::SceneLoader::scene_path_of(*scene) != SaveFiles::STUDIO_SCENE) SaveFiles::remember_level_exit(scene);

    const nlohmann::json& saved = SaveFiles::resume_checkpoint;
    std::string saved_level;
    if (saved.is_object())
        if (auto it = saved.find("level"); it != saved.end()) saved_level = engine::JsonAccess::as_string(*it).value_or("");
    const bool resumes = resume_saved_checkpoint && !saved.empty() && !saved_level.empty() &&
                         SaveFiles::scene_for_level(saved_level) == level_scene && !OriginalProgress::is_completed(saved_level);
    SaveFiles::pending = resumes ? engine::JsonAccess::deep_copy(saved) : SaveFiles::restart_request();
    SaveFiles::startup_offered = true;

    LoadingScreen* screen = tree() ? LoadingScreen::find(*tree()) : nullptr;
    if (screen && screen->enter_from_door(level_scene)) return;
    // Nobody took the entry: the wolf would stay locked behind black.
    engine::Log::warning("LabLevelDoor: the entry into '" + level_scene + "' was refused; the wolf is given back");
    if (WolfBody* wolf = actor()) {
        wolf->set_cinematic_controls_locked(false);
        wolf->companions().set_fade_amount(0.0f);
    }
}

}  // namespace woolbane
