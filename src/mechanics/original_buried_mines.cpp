// The buried minefield: its dangerous ground, the detector's distance, the trigger and the blast.
#include "mechanics/original_buried_mines.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "contracts/blast_target.h"
#include "contracts/sheep_contract.h"
#include "contracts/wolf_contract.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

using nlohmann::json;

OriginalBuriedMines::OriginalBuriedMines() : engine::Node3D("BuriedMines") {}

// The three fields share one rule: a key that is missing or not an object leaves the field as it
// was.
void OriginalBuriedMines::apply_settings(const json& settings) {
    engine::Node3D::apply_settings(settings);
    if (!settings.is_object()) return;
    for (auto [key, field] : {std::pair{"definition", &definition}, std::pair{"assets", &assets}, std::pair{"sounds", &sounds}})
        if (settings.contains(key) && settings[key].is_object()) *field = settings[key];
}

// Appends to both lists without clearing them, so it must run once; entered_ sees to that. A
// missing key means no boxes and no warning. A bad entry is dropped alone: of three entries with
// the second bad, two boxes remain.
void OriginalBuriedMines::read_record() {
    const std::string where = "snow.json: minefield " + name();
    const auto read = [&](const char* key, std::vector<GameSpace::WorldBox>& out) {
        const auto it = definition.find(key);
        if (it == definition.end()) return;
        if (!it->is_array()) {
            engine::Log::warning(where + ": bad field " + key + "; none taken");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            if (const auto box = GameSpace::original_box((*it)[i])) out.push_back(*box);
            else engine::Log::warning(where + ": bad field " + key + "[" + std::to_string(i) + "]; skipped");
        }
    };
    read("zones", zones);
    read("safe_zones", safe_zones);
}

void OriginalBuriedMines::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    // A second entry would read the zones again and add another model, player and respawn
    // connection.
    if (entered_) return;
    entered_ = true;
    read_record();
    if (engine::Node* level = parent()) wolf = engine::WeakRef<engine::Node>(level->find_child(WolfContract::NODE_NAME));
    const json explosion = assets.value("explosion", json::object());
    // Without a usable directory the field still works: it blasts and cools down, but shows no
    // model.
    const bool usable = explosion.is_object() && explosion.contains("directory") && explosion["directory"].is_string();
    if (!usable) engine::Log::warning("mines.json: bad field explosion.directory; minefield " + name() + " blows up unseen");
    if (usable) {
        explosion_ = engine::WeakRef<engine::Node>(
            add_child(OriginalCinematicActor::instantiate_model(explosion["directory"].get<std::string>() + "/worn")));
        if (auto* actor = dynamic_cast<OriginalCinematicActor*>(explosion_.get())) actor->idle("");
    }
    if (auto* shown = dynamic_cast<engine::Node3D*>(explosion_.get())) shown->set_visible(false);
    // The plain pointer is good for as long as the player remains this node's child, which holds
    // it.
    sound_ = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("BlastSound")));
    sound_->set_max_distance(SOUND_RANGE);
    add_to_group(BuriedMinefield::GROUP);
    add_to_group(CHECKPOINT_GROUP);
    if (auto* w = dynamic_cast<WolfContract*>(wolf.get())) w->respawned().connect(this, [this] { reset_field(); });
    set_physics_process(true);
}

// Safe zones win: a point that lies in a zone and in a safe zone is not dangerous.
bool OriginalBuriedMines::dangerous(const engine::Vec3& point) const {
    const auto inside = [&](const std::vector<GameSpace::WorldBox>& boxes) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const GameSpace::WorldBox& b) { return b.holds(point); });
    };
    return inside(zones) && !inside(safe_zones);
}

// Cuts the line wherever it crosses a box edge in x or z. With a level facing, no box is entered
// or left between two cuts, so one test at the middle decides a whole stretch. With zones from 2
// to 6 and safe ground from 1 to 4 straight ahead and a limit of 10, the cuts are 0, 1, 2, 4, 6
// and 10; the stretch from 4 to 6 is the first dangerous one, and the answer is 4.
float OriginalBuriedMines::distance_to_hazard(const engine::Vec3& origin, const engine::Vec3& facing, float limit) const {
    std::vector<float> cuts{0.0f, limit};
    const auto add_edges = [&](const GameSpace::WorldBox& box) {
        for (int axis : {0, 2}) {
            // A line running along an axis crosses no edge of the other one, and dividing by a
            // facing near zero would give huge or undefined values.
            if (std::fabs(facing[axis]) < MIN_FACING) continue;
            for (float edge : {box.lower[axis], box.upper[axis]}) {
                // This counts in lengths of facing, so the result is a true distance only for a
                // unit vector. Edges behind the origin or beyond the limit are left out.
                const float t = (edge - origin[axis]) / facing[axis];
                if (t > 0.0f && t < limit) cuts.push_back(t);
            }
        }
    };
    for (const auto& box : zones) add_edges(box);
    for (const auto& box : safe_zones) add_edges(box);
    std::sort(cuts.begin(), cuts.end());
    // The nearest stretch is tested first. An origin that is already on dangerous ground gives 0.
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        if (dangerous(origin + facing * ((cuts[i] + cuts[i + 1]) * 0.5f))) return cuts[i];
    // Infinity stands for no danger within the limit.
    return std::numeric_limits<float>::infinity();
}

// Zero without a model or clip, which makes physics_process end the explosion on its next step.
double OriginalBuriedMines::clip_duration() const {
    const auto* model = dynamic_cast<const OriginalCinematicActor*>(explosion_.get());
    const RigClip* data = model ? model->rig().clip(BLAST_CLIP) : nullptr;
    return data ? data->duration : 0.0;
}

void OriginalBuriedMines::play_cues(double time) {
    // The table is keyed by the id written as text, so cue 12 is looked up as "12". Ids without a
    // file name are passed over.
    for (int id : cues_.advance(time)) {
        const auto it = sounds.find(std::to_string(id));
        if (it == sounds.end() || !it->is_string() || !sound_) continue;
        sound_->set_stream_path(it->get<std::string>());
        if (sound_->has_sound()) sound_->play();
    }
}

// The reach is an upright cylinder, not a ball: an offset of (2, 3, 2) is 2.83 across and 3 up, so
// it is hit although it is 4.12 away in a straight line.
bool OriginalBuriedMines::in_reach(const engine::Node3D& target, const engine::Vec3& point) const {
    const engine::Vec3 d = target.global_position() - point;
    return std::hypot(d.x, d.z) <= BLAST_REACH && std::fabs(d.y) <= BLAST_REACH_HEIGHT;
}

void OriginalBuriedMines::detonate_at(const engine::Vec3& point) {
    // Applies to outside callers too. The flag is raised before the blast, so a hook that calls
    // back into this method finds the field busy.
    if (exploding || cooldown > 0.0) return;
    exploding = true;
    elapsed = 0.0;
    // The node itself moves to the spot, which carries its children, the explosion model and the
    // sound, along. The zones are world boxes and stay where they are.
    set_global_position(point);
    auto* model = dynamic_cast<OriginalCinematicActor*>(explosion_.get());
    if (model) {
        model->set_visible(true);
        model->sample_animation(BLAST_CLIP, 0.0);
    }
    if (const RigClip* data = model ? model->rig().clip(BLAST_CLIP) : nullptr) cues_.start(BLAST_CLIP, *data, false);
    else cues_.start(BLAST_CLIP, {}, 0.0, false);
    // Plays the cues at the very start; physics_process takes up the ones after it.
    play_cues(0.0);
    blast(point);
}

// Every blast target within reach reacts through its own hook; members without one are left alone.
// The wolf is met once, after them, through its own hook (or, lacking one, by the blast death).
void OriginalBuriedMines::blast(const engine::Vec3& point) {
    engine::SceneTree* t = tree();
    if (!t) return;
    engine::Node* the_wolf = wolf.get();
    // Targets are collected first and called afterwards, because a hook may free nodes or change
    // the group while it is being walked. One that is gone by its turn resolves to null and is
    // skipped.
    std::vector<engine::WeakRef<engine::Node>> reached;
    for (engine::Node* node : t->group_members(BlastTarget::GROUP)) {
        auto* body = dynamic_cast<engine::Node3D*>(node);
        if (!body || node == this || node == the_wolf || body->world() != world()) continue;
        if (dynamic_cast<BlastTarget*>(node) && in_reach(*body, point)) reached.emplace_back(node);
    }
    for (const auto& ref : reached)
        if (auto* target = dynamic_cast<BlastTarget*>(ref.get())) target->on_blast(point);
    auto* body = dynamic_cast<engine::Node3D*>(the_wolf);
    if (!body || body->world() != world() || !in_reach(*body, point)) return;
    // The fallback leaves a wolf in a movie or already dying alone, so its current state is not
    // replaced by a second death.
    if (auto* target = dynamic_cast<BlastTarget*>(the_wolf)) target->on_blast(point);
    else if (auto* w = dynamic_cast<WolfContract*>(the_wolf); w && !w->cinematic_controls_locked() && !is_death_state(w->current_state()))
        w->set_state(WolfState::BLAST_DEATH);
}

void OriginalBuriedMines::physics_process(double delta) {
    // 1. The explosion's clip runs to its end, then the field rests.
    if (exploding) {
        const double previous = elapsed;
        elapsed += delta;
        if (auto* model = dynamic_cast<OriginalCinematicActor*>(explosion_.get())) model->sample_animation(BLAST_CLIP, elapsed);
        // A step of zero length plays nothing, so the cues already played are not asked for again.
        if (elapsed > previous) play_cues(elapsed);
        if (elapsed >= clip_duration()) {
            if (auto* shown = dynamic_cast<engine::Node3D*>(explosion_.get())) shown->set_visible(false);
            exploding = false;
            cooldown = COOLDOWN;
        }
        // While the clip runs nothing is looked for, and the quiet time starts to count on the
        // following step.
        return;
    }
    // 2. Resting.
    if (cooldown > 0.0) {
        // Stops at exactly 0. Even the step that reaches 0 returns, so the field looks for feet
        // again one step later.
        cooldown = std::max(0.0, cooldown - delta);
        return;
    }
    // 3. Not during a movie or the restart fade.
    auto* w = dynamic_cast<WolfContract*>(wolf.get());
    if (w && (w->cinematic_controls_locked() || w->fade_remaining() > 0.0f)) return;
    // 4. The wolf first, then the free sheep.
    std::vector<engine::Node*> candidates;
    if (engine::Node* node = wolf.get()) candidates.push_back(node);
    if (engine::SceneTree* t = tree())
        for (engine::Node* node : t->group_members(SHEEP_GROUP)) candidates.push_back(node);
    // The first candidate found on dangerous ground sets the field off and ends the search, so one
    // step makes at most one explosion.
    for (engine::Node* node : candidates) {
        auto* body = dynamic_cast<engine::Node3D*>(node);
        if (!body || body->world() != world() || !body->is_visible_in_tree()) continue;
        // A carried sheep does not tread on the ground; the wolf carrying it is tested for itself.
        if (auto* sheep = dynamic_cast<SheepContract*>(node); sheep && (sheep->carried_by() || sheep->dead())) continue;
        if (dangerous(body->global_position())) {
            detonate_at(body->global_position());
            return;
        }
    }
}

// Stops the explosion and the quiet time together, so the next physics step can trigger again. The
// node stays at the last blast's place, which does no harm to the zones, and detonate_at moves it
// anew.
void OriginalBuriedMines::reset_field() {
    exploding = false;
    elapsed = 0.0;
    cooldown = 0.0;
    cues_.clear();
    if (auto* shown = dynamic_cast<engine::Node3D*>(explosion_.get())) shown->set_visible(false);
    if (sound_) sound_->stop();
}

}  // namespace woolbane
