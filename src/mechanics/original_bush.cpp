// OriginalBush: getting in, wearing, stepping out, being eaten and regrowing.
#include "mechanics/original_bush.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"

namespace woolbane {

namespace {

// Where the prompt's text is looked up; action_label falls back on the plain verb when that text
// is empty.
constexpr const char* LABEL_BANK = "lvl_01";
constexpr int LABEL_LIST = 0;
constexpr int LABEL_TEXT = 45;
constexpr const char* PLAIN_LABEL = "Interactuar";

// One warning per problem for the whole run: every bush of every level meets the same shaders.
void warn_once_per_run(const std::string& line) {
    // The set is shared by all bushes, so it is locked while a line is added. insert reports true
    // only for a line not yet in it, and just then the warning is written.
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard lock(mutex);
    if (said.insert(line).second) engine::Log::warning(line);
}

bool ends_with(const std::string& text, const std::string& tail) {
    // The length is compared first, because subtracting a longer tail from a shorter text would
    // wrap around.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Speed over the ground alone; rising and falling are left out.
float flat_speed(const engine::Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

OriginalBush::OriginalBush() : engine::Node3D("Bush") {}

void OriginalBush::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    engine::SettingsReader::read_float(settings, "sheep_detection_radius", sheep_detection_radius, *this);
    // The variant is bounded by the shader list, since it serves as an index into it.
    engine::SettingsReader::read_int(settings, "render_variant", render_variant, *this, 0, int(LEAF_SHADERS.size()) - 1);
    engine::SettingsReader::read_bool(settings, "volumetric", volumetric, *this);
    engine::SettingsReader::read_bool(settings, "camera_facing", camera_facing, *this);
}

OriginalCinematicActor* OriginalBush::visual() const { return dynamic_cast<OriginalCinematicActor*>(visual_.get()); }
OriginalCinematicActor* OriginalBush::disguise() const { return dynamic_cast<OriginalCinematicActor*>(disguise_.get()); }
WolfBody* OriginalBush::wearing_wolf() const { return dynamic_cast<WolfBody*>(wearer_.get()); }

// Once per bush, unlike warn_once_per_run.
void OriginalBush::warn_once(const std::string& line) {
    if (warned_.insert(line).second) engine::Log::warning(line);
}

// Zero without a disguise or its clip, so that a wearer is then not held in the rising phase.
double OriginalBush::rise_seconds() const {
    const OriginalCinematicActor* model = disguise();
    const RigClip* clip = model ? model->rig().clip(RISE) : nullptr;
    return clip ? clip->duration : 0.0;
}

// ------------------------------------------------------------------------------------------------
// Start

void OriginalBush::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    for (const char* group : {GROUP, WorldInteractableContract::GROUP, SheepAttractor::GROUP, FanTarget::GROUP})
        add_to_group(group);
    // The groups are joined on each entry, the model is built on the first one only.
    if (visual_) return;
    // camera_facing takes precedence over volumetric when both are set; wear chooses the disguise
    // in the same order, so the two models match.
    const char* scene = camera_facing ? CAMERA_WORLD_MODEL : volumetric ? CUSTOM_WORLD_MODEL : WORLD_MODEL;
    std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(scene);
    model->set_name(VISUAL_NAME);
    visual_ = add_child(std::move(model));
    if (OriginalCinematicActor* world_model = visual()) {
        apply_leaf_variant(*world_model);
        world_model->idle(STAND);
    }
}

void OriginalBush::on_ready() {
    engine::Node3D::on_ready();
    // A first value for home, in case something asks for it before the bush has settled.
    home = global_position();
    // On the ground once the level's bodies are all in place.
    if (engine::SceneTree* scene = tree()) scene->call_deferred(this, [this] { settle_on_ground(); });
}

// Casts a ray straight down through the bush against the ground layer and takes over the height
// alone. Without a hit the bush stays where it was placed. Home is recorded after that, so that a
// regrown bush returns to the settled spot.
void OriginalBush::settle_on_ground() {
    if (engine::World3D* space = world()) {
        const engine::Vec3 at = global_position();
        const auto hit = space->ext<engine::PhysicsWorld>().intersect_ray(
            at + engine::Vec3(0.0f, GROUND_RAY_ABOVE, 0.0f), at - engine::Vec3(0.0f, GROUND_RAY_BELOW, 0.0f), GROUND_LAYER);
        if (hit) set_global_position(engine::Vec3(at.x, hit->point.y, at.z));
    }
    home = global_position();
}

void OriginalBush::apply_leaf_variant(OriginalCinematicActor& model) const {
    // Variant 0 gives no shader and leaves the model's own materials; the first entry of the list
    // is therefore not applied here. The camera-facing shader overrides the variant.
    const char* shader_path = camera_facing ? CAMERA_FACING_SHADER
                              : render_variant > 0 && render_variant < int(LEAF_SHADERS.size()) ? LEAF_SHADERS[size_t(render_variant)]
                                                                                                 : nullptr;
    if (!shader_path) return;
    // The model has to be built before its skin's materials are read.
    model.build();
    if (!model.legacy_skin) return;
    bool changed = false;
    for (const std::shared_ptr<engine::ShaderMaterial>& material : model.legacy_skin->materials) {
        const engine::TextureRef albedo = material ? material->get_texture(ALBEDO_PARAMETER) : nullptr;
        if (!albedo) continue;
        const std::string& file = albedo->resource_path();
        // Leaves are recognized by the file name of their texture; other materials of the model
        // keep their shader.
        if (std::none_of(LEAF_PAGES.begin(), LEAF_PAGES.end(), [&](const char* page) { return ends_with(file, page); }))
            continue;
        // Without its shader file the leaves keep the model's own material.
        if (!engine::ResourceFS::exists(std::string(shader_path) + ".glsl")) {
            warn_once_per_run(std::string(shader_path) + ".glsl: the bush's leaf shader is missing; its leaves keep their own material");
            // The path is the same for all leaf materials, so if it is missing for the first, it
            // would be missing for the rest.
            return;
        }
        material->set_shader(engine::Shader::load(shader_path));
        material->set_shader_parameter(SKIN_PARAMETER, true);
        changed = true;
    }
    // The pose is passed on again after the change of shader, once for all materials.
    if (changed) model.legacy_skin->update_pose();
}

// Sounds are given to the wolf because it plays the clips that get in and out. Both interact and
// leave call this before starting their stage; a missing file is reported and the others are still
// registered.
void OriginalBush::register_sounds(WolfBody& wolf) {
    for (int id : SOUND_IDS) {
        const std::string path = engine::format_checked(SOUND_PATTERN, id);
        if (engine::ResourceFS::exists(path)) wolf.register_clip_sound(id, path);
        else warn_once(path + ": the bush's sound " + std::to_string(id) + " is missing and is not registered");
    }
}

// ------------------------------------------------------------------------------------------------
// Getting in

bool OriginalBush::can_interact(WolfBody& wolf) {
    // Asked for the prompt and again by interact. The bush must be free and grown, and the wolf
    // idle enough to use an item, without a sheep and on the floor. The distance includes height,
    // so a wolf on a ledge above may be too far.
    if (worn() || regrowing() || !wolf.can_use_item()) return false;
    const engine::CharacterBody& body = wolf.body();
    if (wolf.takeovers().carried_sheep || !body.is_on_floor()) return false;
    return glm::length(body.global_position() - global_position()) < ENTER_DISTANCE;
}

std::optional<std::string> OriginalBush::action_label(WolfBody&) {
    const std::string label = GameLocalization::text(LABEL_BANK, LABEL_LIST, LABEL_TEXT);
    if (!label.empty()) return label;
    warn_once(std::string("text ") + std::to_string(LABEL_TEXT) + " of list " + std::to_string(LABEL_LIST) + " of bank \"" +
              LABEL_BANK + "\" is missing: the bush's prompt uses the plain verb");
    return GameLocalization::ui(PLAIN_LABEL);
}

// Builds one action stage that plays the wolf's clip, drives the bush's clip along with it and
// ends in wear. Nothing on the bush is changed until the stage starts, so a refusal from begin
// leaves it as it was.
bool OriginalBush::interact(WolfBody& wolf) {
    if (!can_interact(wolf)) return false;
    WolfActions* actions = wolf.companions().item_actions();
    if (!actions) return false;
    register_sounds(wolf);
    auto stages = std::make_shared<ActionStages>();
    // The stage's callbacks may run after the bush or the wolf is gone. They hold weak references
    // and look both up anew each time, doing nothing when one is missing.
    const engine::WeakRef<engine::Node> self(this), wearer(dynamic_cast<engine::Node*>(&wolf));
    auto bush = [self] { return dynamic_cast<OriginalBush*>(self.get()); };
    auto wolf_of = [wearer] { return dynamic_cast<WolfBody*>(wearer.get()); };
    ActionStage enter;
    enter.clip = WOLF_ENTER;
    enter.enter = [bush, wolf_of] {
        OriginalBush* b = bush();
        WolfBody* w = wolf_of();
        if (!b || !w) return;
        // The starting point of the glide, kept for all the steps that follow.
        b->entering_from = w->body().global_position();
        if (WolfActions* a = w->companions().item_actions()) a->face(b->global_position());
        if (OriginalCinematicActor* model = b->visual()) {
            // The idle clip is cleared so that it does not compete with the frames sampled by hand
            // in the steps.
            model->idle_clip.clear();
            model->sample_animation(GET_IN, 0.0);
        }
    };
    enter.step = [bush, wolf_of](double time, double duration) {
        OriginalBush* b = bush();
        WolfBody* w = wolf_of();
        if (!b || !w) return;
        if (OriginalCinematicActor* model = b->visual()) model->sample_animation(GET_IN, time);
        // Time 0.5 of a 2 s clip gives 0.25, a quarter of the way. A clip without length counts as
        // finished and avoids a division by zero.
        const float progress = duration > 0.0 ? float(std::clamp(time / duration, 0.0, 1.0)) : 1.0f;
        // Mixed from the fixed starting point, not from the wolf's present place, so the motion is
        // even and ends exactly at the bush.
        w->body().set_global_position(glm::mix(b->entering_from, b->global_position(), progress));
    };
    enter.exit = [bush, wolf_of] {
        OriginalBush* b = bush();
        WolfBody* w = wolf_of();
        if (b && w) b->wear(*w);
    };
    stages->push_back(std::move(enter));
    return actions->begin(std::move(stages));
}

// ------------------------------------------------------------------------------------------------
// Wearing

void OriginalBush::wear(WolfBody& wolf) {
    auto* wolf_node = dynamic_cast<engine::Node*>(&wolf);
    // The link is kept on both sides, here and in the wolf's takeovers. leave clears both, and
    // they must change together.
    wearer_ = wolf_node;
    wolf.takeovers().active_bush = this;
    // A costume worn into the bush is hidden under it and worn again on stepping out.
    kind_before_ = wolf.costume() == BUSH_KIND ? std::string() : wolf.costume();
    if (auto* costume = dynamic_cast<engine::Node3D*>(wolf.costume_model())) costume->set_visible(false);
    wolf.set_costume_kind(BUSH_KIND);
    wolf.set_own_mesh_visible(false);
    // The standing bush is only hidden. Its node stays where it was entered, which is why
    // scent_position asks for the wolf while it is worn.
    if (OriginalCinematicActor* model = visual()) model->set_visible(false);
    if (engine::Node* old = disguise_.get()) old->queue_free();
    const char* scene = camera_facing ? CAMERA_DISGUISE_MODEL : volumetric ? CUSTOM_DISGUISE_MODEL : DISGUISE_MODEL;
    std::unique_ptr<engine::Node> made = OriginalCinematicActor::instantiate_model(scene);
    made->set_name(DISGUISE_NAME);
    // As a child of the wolf the disguise follows it without further work; step_worn adds the
    // turning.
    disguise_ = wolf_node ? wolf_node->add_child(std::move(made)) : nullptr;
    if (OriginalCinematicActor* model = disguise()) {
        apply_leaf_variant(*model);
        model->idle(RISE);
    }
    // A fresh age holds the scent back for a while, so putting the bush on does not attract sheep
    // at once.
    rise_time = eaten_time = age = 0.0;
}

bool OriginalBush::is_rising() const { return worn() && rise_time < rise_seconds(); }

// Standing still on the floor is what hides. A slow enough drift also counts, while a jump never
// does, however small the speed over the ground.
bool OriginalBush::hidden_from_dulo() const {
    const WolfBody* wolf = wearing_wolf();
    if (!wolf) return false;
    const engine::CharacterBody& body = wolf->body();
    return body.is_on_floor() && flat_speed(body.velocity) < HIDDEN_SPEED;
}

void OriginalBush::process(double delta) {
    age += delta;
    step_rustle(delta);
    step_regrowth(delta);
    step_worn(delta);
}

void OriginalBush::step_rustle(double delta) {
    // Leaving early at zero makes the end below run once, on the step that brings the time down to
    // 0. That step restores the speed and the standing clip.
    if (rustle_time <= 0.0) return;
    rustle_time = std::max(0.0, rustle_time - delta);
    OriginalCinematicActor* model = visual();
    if (!model) return;
    model->idle_speed = RUSTLE_SPEED;
    if (rustle_time <= 0.0) {
        model->idle_speed = 1.0;
        model->idle(STAND);
    }
}

void OriginalBush::step_regrowth(double delta) {
    if (respawn_time <= 0.0) return;
    respawn_time = std::max(0.0, respawn_time - delta);
    OriginalCinematicActor* model = visual();
    // The model appears shortly before the time runs out. Until then the bush is still regrowing,
    // and the wolf cannot get in.
    if (model && respawn_time <= SHOWN_AGAIN_SECONDS) model->set_visible(true);
    if (respawn_time <= 0.0) {
        if (model) model->idle(STAND);
        // The bush counts as fresh from the moment it is grown, so its scent waits for
        // FRESH_SECONDS more.
        age = 0.0;
    }
}

void OriginalBush::step_worn(double delta) {
    WolfBody* wolf = wearing_wolf();
    if (!wolf) return;
    rise_time += delta;
    OriginalCinematicActor* model = disguise();
    if (model) model->set_rotation(engine::Vec3(0.0f, wolf->skeleton_yaw(), 0.0f));
    // The rising clip plays to its end before a movement clip is chosen.
    if (rise_time < rise_seconds() || !model) return;
    const engine::CharacterBody& body = wolf->body();
    // Stillness comes before sneaking, so a sneaking wolf that stops shows the standing bush. In
    // the air the next line replaces the choice by the direction of the vertical speed.
    const char* wanted = hidden_from_dulo() ? STAND : wolf->current_state() == WolfState::SNEAK ? SNEAK_WALK : WALK;
    if (!body.is_on_floor()) wanted = body.velocity.y > 0.0f ? RISING : FALLING;
    // The clip is set only when it changes; setting it in every frame would hold it at its first
    // pose.
    if (model->idle_clip != wanted) {
        model->idle(wanted);
        model->sample_animation(wanted, 0.0, true);
    }
}

// ------------------------------------------------------------------------------------------------
// Stepping out, regrowing and the reset

void OriginalBush::leave(bool restore, bool animate) {
    WolfBody* wolf = wearing_wolf();
    if (!wolf) return;
    register_sounds(*wolf);
    wolf->takeovers().active_bush.reset();
    // The earlier costume kind is put back before the costume's model is asked for. The wolf's own
    // mesh shows only if there is no such model, so the two are not seen together.
    wolf->set_costume_kind(kind_before_);
    auto* costume = dynamic_cast<engine::Node3D*>(wolf->costume_model());
    if (costume) costume->set_visible(true);
    wolf->set_own_mesh_visible(!costume);
    kind_before_.clear();
    if (engine::Node* model = disguise_.get()) model->queue_free();
    disguise_.reset();
    wearer_.reset();
    // home itself is not moved, so a bush set down elsewhere still regrows at its first place once
    // eaten.
    set_global_position(restore ? wolf->body().global_position() : home);
    age = eaten_time = 0.0;
    OriginalCinematicActor* model = visual();
    if (model) {
        model->set_visible(true);
        model->idle(STEP_OUT);
    }
    if (!restore) regrow();
    if (!animate || !model) return;
    // As on getting in, the idle clip gives way to frames sampled from the stage.
    model->idle_clip.clear();
    WolfActions* actions = wolf->companions().item_actions();
    const engine::WeakRef<engine::Node> self(this);
    auto bush = [self] { return dynamic_cast<OriginalBush*>(self.get()); };
    ActionStage exit;
    exit.clip = WOLF_EXIT;
    exit.step = [bush](double time, double) {
        if (OriginalBush* b = bush(); b && b->visual()) b->visual()->sample_animation(STEP_OUT, time);
    };
    exit.exit = [bush] {
        if (OriginalBush* b = bush(); b && b->visual()) b->visual()->idle(STAND);
    };
    auto stages = std::make_shared<ActionStages>();
    stages->push_back(std::move(exit));
    // Without the step-out (the wolf busy), the bush simply stands.
    if (!actions || !actions->begin(std::move(stages))) model->idle(STAND);
}

// Hides the bush and starts the time; step_regrowth brings it back.
void OriginalBush::regrow() {
    set_global_position(home);
    respawn_time = REGROW_SECONDS;
    if (OriginalCinematicActor* model = visual()) model->set_visible(false);
}

void OriginalBush::reset_to_home() {
    // leave starts a regrowth here, so the times must be cleared after it, and show_standing must
    // come last to make the hidden model visible again.
    if (worn()) leave(false, false);
    set_global_position(home);
    age = eaten_time = respawn_time = 0.0;
    show_standing();
}

void OriginalBush::show_standing() {
    if (OriginalCinematicActor* model = visual()) {
        model->set_visible(true);
        model->idle_speed = 1.0;
        model->idle(STAND);
    }
    // Cleared so that step_rustle does not go on speeding up the model.
    rustle_time = 0.0;
}

// ------------------------------------------------------------------------------------------------
// Scent, eating and the fan

engine::Vec3 OriginalBush::scent_position() const {
    const auto* wolf = dynamic_cast<const engine::Node3D*>(wearer_.get());
    return wolf ? wolf->global_position() : global_position();
}

// Regrowing, fresh, or worn by a wolf that moves or is off the floor: in these cases the strength
// is 0. Otherwise it is the detection radius.
std::optional<float> OriginalBush::scent_strength() const {
    if (regrowing() || age < FRESH_SECONDS) return 0.0f;
    if (worn() && !hidden_from_dulo()) return 0.0f;
    return sheep_detection_radius;
}

// Returns whether there was something to eat, which is still true for the bite that finishes the
// bush. The time is shared by all eaters: two sheep biting for 0.1 s each add 0.2 s.
bool OriginalBush::eat(double delta) {
    if (!attracting()) return false;
    eaten_time += delta;
    if (eaten_time >= EATEN_SECONDS) {
        // An eaten disguise comes off the wolf without a step-out, and the bush regrows at home.
        if (worn()) leave(false, false);
        else regrow();
        // leave clears this already, regrow does not; without it a regrown bush would be gone at
        // the first bite.
        eaten_time = 0.0;
    }
    return true;
}

void OriginalBush::on_fan_blow(const engine::Vec3&, double) {
    if (worn()) return;
    OriginalCinematicActor* model = visual();
    if (!model) return;
    // A bush already rustling keeps its clip running, and a further gust only renews the time
    // below.
    if (!rustling()) model->idle(STEP_OUT);
    const RigClip* clip = model->rig().clip(STEP_OUT);
    // The clip runs faster while rustling, so its length is divided by that speed: at a speed of
    // 2, a 3 s clip would take 1.5 s.
    rustle_time = (clip ? clip->duration : 0.0) / RUSTLE_SPEED;
}

}  // namespace woolbane
