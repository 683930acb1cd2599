// Breakable ground: the slab's record, its weight test, its breaking clip and its checkpoint record.
#include "mechanics/original_breakable_ground.h"

#include "contracts/crushing_rock_contract.h"
#include "contracts/game_item_contract.h"
#include "contracts/ice_cube.h"
#include "contracts/level_root.h"
#include "contracts/sheep_contract.h"
#include "contracts/wolf_contract.h"
#include "data/original_solid_builder.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/scene/scene_tree.h"
#include "mechanics/solid_switch.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

using nlohmann::json;

namespace {
constexpr const char* AUDIO_BANK = "ai_audio.json";
}  // namespace

OriginalBreakableGround::OriginalBreakableGround() : engine::Node3D("BreakableGround") {}

// Has to run before the slab first enters the tree, because on_enter_tree() builds the model, body
// and bounds from the definition once. Settings of the wrong type leave the earlier values in
// place.
void OriginalBreakableGround::apply_settings(const json& settings) {
    engine::Node3D::apply_settings(settings);
    if (!settings.is_object()) return;
    if (settings.contains("definition") && settings["definition"].is_object()) definition = settings["definition"];
    if (settings.contains("sounds") && settings["sounds"].is_object()) {
        sounds = PropSoundTable::parse(settings["sounds"], "sounds");
        // Remembers that a table was given, even an empty one, so that entering the tree does not
        // replace it with the level's.
        sounds_given_ = true;
    }
}

void OriginalBreakableGround::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    // Entering the tree again must not add a second player, model and body, or connect to the
    // respawn signal twice.
    if (entered_) return;
    entered_ = true;
    const std::string where = "snow.json: ground " + name();
    // 1. The sound player and the level's sound table.
    sound_ = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("BreakSound")));
    sound_->set_max_distance(SOUND_RANGE);
    if (!sounds_given_)
        if (auto* level = dynamic_cast<LevelRoot*>(parent())) sounds = PropSoundTable::read(level->data_path(AUDIO_BANK));
    if (definition.contains("class_id")) {
        const auto id = engine::JsonAccess::as_int(definition["class_id"]);
        if (id && (*id == THIN_ICE_CLASS || *id == CRUST_CLASS)) class_id = int(*id);
        else engine::Log::warning(where + ": bad field class_id; thin ice taken");
    }
    // 2. The model, posed whole.
    if (definition.contains("directory") && definition["directory"].is_string()) {
        const std::string directory = definition["directory"].get<std::string>();
        if (!directory.empty()) {
            model_ = engine::WeakRef<engine::Node>(add_child(OriginalCinematicActor::instantiate_model(directory + "/worn")));
            if (auto* actor = dynamic_cast<OriginalCinematicActor*>(model_.get())) actor->idle("");
        }
    }
    pose(WHOLE_CLIP, 0.0);
    // 3. Its body from its own boxes, and the slab's bounds.
    const json& boxes = definition.contains("boxes") ? definition["boxes"] : json();
    // Only the first box sets the bounds used by the weight test, while the collision body is made
    // from all of them.
    if (const auto first = boxes.is_array() && !boxes.empty() ? GameSpace::original_box(boxes[0]) : std::nullopt) bounds = *first;
    else engine::Log::warning(where + ": bad field boxes; nothing rests on it");
    const bool named = definition.contains("class_name") && definition["class_name"].is_string();
    // The position is zero because the body becomes a child of this node: the boxes are already in
    // the slab's frame and follow its transform.
    json own{{"class_name", named ? definition["class_name"] : json("BreakableGround")},
             {"res", definition.contains("res") ? definition["res"] : json(0)},
             {"position", {0, 0, 0}},
             {"boxes", boxes.is_array() ? boxes : json::array()}};
    auto holder = OriginalSolidBuilder::make(json::array({std::move(own)}), {}, "snow.json");
    holder->set_name("Collision");
    body_ = engine::WeakRef<engine::Node>(add_child(std::move(holder)));
    // 4. Its groups and the respawn.
    add_to_group(BlastTarget::GROUP);
    add_to_group(GROUP);
    add_to_group(CHECKPOINT_GROUP);
    // The wolf is looked up by name under the parent, once, at this moment. Only if it is found
    // does a respawn call reset_ground().
    if (engine::Node* level = parent())
        if (auto* w = dynamic_cast<WolfContract*>(level->find_child(WolfContract::NODE_NAME)))
            w->respawned().connect(this, [this] { reset_ground(); });
    set_physics_process(true);
}

// Gives 0 when the model or the clip is missing. A break then ends on the first physics step that
// advances it, so the slab cannot stay stuck in its breaking state.
double OriginalBreakableGround::clip_duration() const {
    const auto* model = dynamic_cast<const OriginalCinematicActor*>(model_.get());
    const RigClip* data = model ? model->rig().clip(BREAK_CLIP) : nullptr;
    return data ? data->duration : 0.0;
}

void OriginalBreakableGround::pose(const char* clip, double time) {
    if (auto* model = dynamic_cast<OriginalCinematicActor*>(model_.get())) model->sample_animation(clip, time);
}

bool OriginalBreakableGround::collision_enabled() const {
    engine::Node* holder = body_.get();
    return holder && SolidSwitch::any_enabled(*holder);
}

// Inside a tree the switch is deferred, so collision_enabled() may still report the old state
// straight after this call. The closure holds a weak reference because the slab may be gone by the
// time it runs. Outside a tree there is no queue, and the change is made at once.
void OriginalBreakableGround::set_collision(bool on) {
    auto apply = [self = engine::WeakRef<engine::Node>(this), on] {
        auto* ground = static_cast<OriginalBreakableGround*>(self.get());
        if (engine::Node* holder = ground ? ground->body_.get() : nullptr) SolidSwitch::set_enabled(*holder, on);
    };
    if (engine::SceneTree* t = tree()) t->call_deferred(apply);
    else apply();
}

// Takes the clip's absolute time, not a step; the tracker returns the cues that have come due. A
// cue without a file in the table is passed over and the others still play.
void OriginalBreakableGround::play_cues(double time) {
    for (int id : cues_.advance(time)) {
        const std::string file = PropSoundTable::find(sounds, id);
        if (file.empty() || !sound_) continue;
        sound_->set_stream_path(file);
        if (sound_->has_sound()) sound_->play();
    }
}

// Does nothing while the slab is breaking or broken, so a second blast cannot restart the clip or
// its sounds.
void OriginalBreakableGround::break_ground() {
    if (breaking || broken) return;
    breaking = true;
    elapsed = 0.0;
    pose(BREAK_CLIP, 0.0);
    const auto* model = dynamic_cast<const OriginalCinematicActor*>(model_.get());
    if (const RigClip* data = model ? model->rig().clip(BREAK_CLIP) : nullptr) cues_.start(BREAK_CLIP, *data, false);
    else cues_.start(BREAK_CLIP, {}, 0.0, false);
    // Cues are asked for at time 0 right away, so a sound at the very start of the clip is heard
    // with the break and not one step later.
    play_cues(0.0);
    // Thin ice lets its load drop at once. A crust keeps its body until physics_process() reaches
    // the end of the clip.
    if (class_id == THIN_ICE_CLASS) set_collision(false);
}

void OriginalBreakableGround::on_blast(const engine::Vec3&) {
    if (class_id == CRUST_CLASS) break_ground();
}

// Answers with the first match in the order of the groups, which is enough for a yes or no. It
// changes nothing, so it can be called at any time; outside a tree it finds nobody.
engine::Node* OriginalBreakableGround::weight_on_top() const {
    const engine::SceneTree* t = tree();
    if (!t) return nullptr;
    const engine::Vec3 at = global_position();
    const float top = at.y + bounds.upper.y;
    // A thin slice around the top face, with the slab's own width and depth. With the top at y =
    // 2.00 it reaches from 1.99 to 2.20, so a point resting exactly on the face, or slightly sunk
    // into it, still counts.
    const GameSpace::WorldBox test{engine::Vec3(at.x + bounds.lower.x, top - WEIGHT_TEST_INSET, at.z + bounds.lower.z),
                                   engine::Vec3(at.x + bounds.upper.x, top - WEIGHT_TEST_INSET + WEIGHT_TEST_HEIGHT,
                                                at.z + bounds.upper.z)};
    for (const char* group : WEIGHT_GROUPS)
        for (engine::Node* node : t->group_members(group)) {
            auto* body = dynamic_cast<engine::Node3D*>(node);
            // Hidden nodes and nodes of another world are in the same groups but cannot weigh on
            // this slab.
            if (!body || body->world() != world() || !body->is_visible_in_tree()) continue;
            if (dynamic_cast<WolfContract*>(node)) continue;
            // An item in someone's hold, or one not available, is not lying on the ice even if its
            // position falls inside the slice; the same goes for a carried sheep below.
            if (auto* item = dynamic_cast<GameItemContract*>(node); item && (item->holder() || !item->available())) continue;
            if (auto* sheep = dynamic_cast<SheepContract*>(node); sheep && sheep->carried_by()) continue;
            // Ice cubes and rocks are tested by their underside, since the slice is only 0.21 m
            // high and the node position of a large body could lie above it. Other candidates are
            // tested by their own position.
            engine::Vec3 point = body->global_position();
            if (auto* cube = dynamic_cast<IceCube*>(node)) point.y = cube->bottom();
            else if (auto* rock = dynamic_cast<CrushingRockContract*>(node)) point.y = rock->bottom();
            if (test.holds(point)) return node;
        }
    return nullptr;
}

// When weight breaks thin ice, the flags set by break_ground() let the same step fall through and
// advance the clip by delta. A broken slab is not weighed again.
void OriginalBreakableGround::physics_process(double delta) {
    // 1. Thin ice weighs what rests on it.
    if (class_id == THIN_ICE_CLASS && !breaking && !broken && weight_on_top()) break_ground();
    // 2. The breaking clip runs to its end.
    if (!breaking) return;
    // The cues are given the time the clip is about to reach, the same value elapsed takes on the
    // next line, so sound and pose stay together.
    play_cues(elapsed + delta);
    elapsed += delta;
    pose(BREAK_CLIP, elapsed);
    if (elapsed >= clip_duration()) {
        broken = true;
        breaking = false;
        // This is what opens a crust. For thin ice the body was already switched off when the
        // break began, and repeating it changes nothing.
        set_collision(false);
    }
}

void OriginalBreakableGround::reset_ground() {
    // Thin ice leaves before any field is touched, so a respawn neither mends it nor interrupts a
    // clip that is still running.
    if (class_id == THIN_ICE_CLASS) return;
    broken = false;
    breaking = false;
    elapsed = 0.0;
    cues_.clear();
    set_collision(true);
    pose(WHOLE_CLIP, 0.0);
}

// Time within the clip is not saved. A slab caught halfway through breaking comes back fully
// broken, without replaying the clip or its sounds.
json OriginalBreakableGround::capture_world_state() const { return json{{"broken", broken || breaking}}; }

// Unlike a respawn, this sets both classes, and can make thin ice whole again. A record that is no
// object, or whose flag is missing or not a boolean, counts as whole.
void OriginalBreakableGround::restore_world_state(const json& record) {
    const auto it = record.is_object() ? record.find("broken") : record.end();
    broken = it != record.end() && it->is_boolean() && it->get<bool>();
    breaking = false;
    elapsed = 0.0;
    // Dropping the pending cues keeps a break that was under way before the restore from sounding
    // afterwards.
    cues_.clear();
    set_collision(!broken);
    // Sampling at the clip's full length shows the final broken pose directly, with no breaking
    // phase to run through.
    if (broken) pose(BREAK_CLIP, clip_duration());
    else pose(WHOLE_CLIP, 0.0);
}

}  // namespace woolbane
