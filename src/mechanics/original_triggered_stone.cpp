// OriginalTriggeredStone: its record, its switch, its fall and the crush.
#include "mechanics/original_triggered_stone.h"

#include <algorithm>

#include "contracts/camera_shot_factory.h"
#include "contracts/level_root.h"
#include "contracts/rock_crush_target.h"
#include "contracts/sheep_contract.h"
#include "contracts/wolf_contract.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/scene/scene_tree.h"
#include "mechanics/original_pressure_button.h"
#include "models/original_cinematic_actor.h"
#include "mechanics/record_parts.h"

namespace woolbane {

OriginalTriggeredStone::OriginalTriggeredStone() : engine::StaticBody("OriginalTriggeredStone") {}

// The definition must be set before the stone first enters the tree, since its record, model and
// boxes are taken from it once, there. The sounds are looked up at each cue, so a later change to
// them still counts.
void OriginalTriggeredStone::apply_settings(const nlohmann::json& settings) {
    engine::StaticBody::apply_settings(settings);
    if (!settings.is_object()) return;
    if (settings.contains("definition") && settings["definition"].is_object()) definition = settings["definition"];
    if (settings.contains("sounds") && settings["sounds"].is_object()) sounds = settings["sounds"];
}

// All or nothing: a bad field leaves the stone hanging for good, with one warning naming it.
bool OriginalTriggeredStone::read_record() {
    const std::string where = "switches.json: triggered stone " + name();
    if (definition.empty()) {
        engine::Log::warning(where + ": no record; it never falls");
        return false;
    }
    // An absent field gives the same empty optional as an unreadable one, so a single test further
    // down covers both.
    const auto delay = definition.contains("trigger_delay_ms") ? engine::JsonAccess::as_number(definition["trigger_delay_ms"], 0.0)
                                                               : std::nullopt;
    const auto fraction = definition.contains("crush_fraction") ? engine::JsonAccess::as_number(definition["crush_fraction"])
                                                                : std::nullopt;
    std::vector<GameSpace::WorldBox> zones;
    // An empty array passes: the stone then falls and shatters without hitting anyone, and
    // bottom() gives its own height. One unreadable box fails the whole list.
    bool zones_good = definition.contains("crush_zones") && definition["crush_zones"].is_array();
    if (zones_good)
        for (const nlohmann::json& raw : definition["crush_zones"]) {
            const auto box = GameSpace::original_box(raw);
            if (box) zones.push_back(*box);
            else zones_good = false;
        }
    // Only the first fault in this order is named: with a bad delay and bad zones the warning says
    // "trigger_delay_ms".
    const char* bad = !delay ? "trigger_delay_ms" : !fraction ? "crush_fraction" : !zones_good ? "crush_zones" : nullptr;
    if (bad) {
        engine::Log::warning(where + ": bad field " + bad + "; it never falls");
        return false;
    }
    // The members are written only once every check has passed, so a rejected record leaves them
    // at their defaults. A delay of 1500 ms becomes 1.5 s, the unit in which timer counts.
    trigger_delay = *delay * SECONDS_PER_MS;
    crush_fraction = *fraction;
    crush_zones = std::move(zones);
    return true;
}

void OriginalTriggeredStone::on_enter_tree() {
    engine::StaticBody::on_enter_tree();
    // Without this guard a stone taken out of the tree and put back would get a second model, set
    // of boxes, sound player and respawn connection.
    if (entered_) return;
    entered_ = true;
    usable = read_record();
    model_ = engine::WeakRef<engine::Node>(RecordParts::add_model(*this, definition));
    RecordParts::add_boxes(*this, definition, NO_COLLISION_FLAG);
    sound_ = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("StoneSound")));
    sound_->set_max_distance(HEARING_DISTANCE);
    // Must come after model_ is set, because start_clip takes the clip's cues and its first pose
    // from the model.
    start_clip(STAND, State::REST);
    if (auto* wolf = dynamic_cast<WolfContract*>(find_wolf())) wolf->respawned().connect(this, [this] { reset_to_home(); });
    add_to_group(GROUP);
    set_physics_process(true);
}

// The level root's "Player", else the member of "player" beside the stone.
engine::Node* OriginalTriggeredStone::find_wolf() const {
    engine::Node* level = parent();
    if (!level) return nullptr;
    // Under a LevelRoot its answer is final, even when null; the two searches below serve other
    // parents only.
    if (auto* root = dynamic_cast<LevelRoot*>(level)) return root->player_node();
    if (engine::Node* named = level->find_child(PLAYER_NODE); dynamic_cast<WolfContract*>(named)) return named;
    if (const engine::SceneTree* t = tree())
        for (engine::Node* member : t->group_members(WolfContract::GROUP))
            if (member->parent() == level) return member;
    return nullptr;
}

// Gives 0.0 without a model or without the clip, which keeps the states moving: step_fall then
// crushes on a single step before it goes on to SETTLE, and step_settle ends on its first step.
double OriginalTriggeredStone::clip_duration(const std::string& name) const {
    const auto* model = dynamic_cast<const OriginalCinematicActor*>(model_.get());
    const RigClip* data = model ? model->rig().clip(name) : nullptr;
    return data ? data->duration : 0.0;
}

bool OriginalTriggeredStone::collision_disabled() const {
    // True for a stone with no shapes. Inside the tree the answer changes only after the deferred
    // call of set_collision_disabled has run, not at once.
    bool all_off = true;
    for (int i = 0; i < shape_count(); ++i) all_off = all_off && is_shape_disabled(i);
    return all_off;
}

void OriginalTriggeredStone::set_collision_disabled(bool disabled) {
    // The call may run after the stone is gone, so it holds a weak reference and does nothing when
    // that is empty.
    auto apply = [self = engine::WeakRef<engine::Node>(this), disabled] {
        auto* stone = static_cast<OriginalTriggeredStone*>(self.get());
        if (!stone) return;
        for (int i = 0; i < stone->shape_count(); ++i) stone->set_shape_disabled(i, disabled);
    };
    if (engine::SceneTree* t = tree()) t->call_deferred(apply);
    else apply();
}

// --- the switch ---

void OriginalTriggeredStone::set_switch(engine::Node& sender, bool on) {
    // Releasing the button clears the latch and ends the shot but leaves state and timer alone: a
    // stone already ARMED still falls.
    if (!on) {
        triggered = false;
        close_shot();
        return;
    }
    // The latch outlasts the fall. Back at REST with the button still held, triggered is true and
    // a further on call is ignored until an off call or reset_to_home clears it.
    if (!usable || state != State::REST || triggered) return;
    triggered = true;
    // Set directly instead of through start_clip, so the stone keeps its "stand1" pose while timer
    // counts the delay.
    state = State::ARMED;
    timer = 0.0;
    open_shot(sender);
}

// A launch camera on the fall when the wolf itself pressed the button; none while nothing makes shots.
void OriginalTriggeredStone::open_shot(engine::Node& sender) {
    if (!definition.contains("camera") || !definition["camera"].is_object() || shot_.get()) return;
    const auto* button = dynamic_cast<const OriginalPressureButton*>(&sender);
    engine::Node* wolf = find_wolf();
    if (!button || !wolf) return;
    // The button's occupants must already hold the wolf when it calls set_switch, or the press
    // counts as someone else's and no shot opens.
    const bool by_wolf = std::any_of(button->occupants.begin(), button->occupants.end(),
                                     [wolf](const engine::WeakRef<engine::Node>& o) { return o.get() == wolf; });
    if (!by_wolf) return;
    CameraShotRequest request;
    request.kind = CameraShotRequest::Kind::LAUNCH;
    // Points into the stone's own definition instead of copying it, so the definition must not be
    // replaced while the request is in use.
    request.definition = &definition["camera"];
    request.player = wolf;
    request.no_freeze = true;
    if (std::unique_ptr<engine::Node> shot = CameraShotFactory::make(request)) shot_ = engine::WeakRef<engine::Node>(add_child(std::move(shot)));
}

void OriginalTriggeredStone::close_shot() {
    if (engine::Node* shot = shot_.get()) shot->queue_free();
    // queue_free removes the shot later; emptying the reference now lets open_shot make a new one
    // without waiting for that.
    shot_.reset();
}

// --- entries ---

void OriginalTriggeredStone::start_clip(const std::string& name, State next) {
    // The common entry of REST, FALL and SETTLE: clip, state, timer and cues change together, so
    // no step can read the new clip at the old time.
    clip = name;
    state = next;
    timer = 0.0;
    const auto* model = dynamic_cast<const OriginalCinematicActor*>(model_.get());
    const RigClip* data = model ? model->rig().clip(name) : nullptr;
    if (data) cues_.start(name, *data, false);
    else cues_.start(name, {}, 0.0, false);
    if (auto* actor = dynamic_cast<OriginalCinematicActor*>(model_.get())) actor->sample_animation(name, 0.0);
}

void OriginalTriggeredStone::enter_fall() {
    // Makes the wolf and the sheep hit in the last fall open to a hit in this one.
    victims.clear();
    set_collision_disabled(true);
    start_clip(FALLING, State::FALL);
}

void OriginalTriggeredStone::enter_rest() {
    close_shot();
    start_clip(STAND, State::REST);
    set_collision_disabled(false);
}

void OriginalTriggeredStone::reset_to_home() {
    // With the latch cleared here, an on call can arm the stone again without an off call before
    // it.
    triggered = false;
    victims.clear();
    if (sound_) sound_->stop();
    enter_rest();
}

// --- step ---

void OriginalTriggeredStone::step_clip() {
    if (auto* actor = dynamic_cast<OriginalCinematicActor*>(model_.get())) actor->sample_animation(clip, timer);
    for (int id : cues_.advance(timer)) {
        const std::string key = std::to_string(id);
        // The test for the key comes first because operator[] on a non-const JSON object would
        // insert a null entry for a missing one.
        if (!sounds.contains(key) || !sounds[key].is_string() || !sound_) continue;
        sound_->set_stream_path(sounds[key].get<std::string>());
        if (sound_->has_sound()) sound_->play();
    }
}

void OriginalTriggeredStone::physics_process(double delta) {
    if (state == State::REST) return;
    // Time is added before the step, so a step sees the moment it ends at. A change of clip sets
    // timer back to zero, and what ran over the old clip's end is dropped.
    timer += delta;
    switch (state) {
        case State::ARMED: step_armed(); break;
        case State::FALL: step_fall(); break;
        case State::SETTLE: step_settle(); break;
        case State::REST: break;
    }
}

void OriginalTriggeredStone::step_armed() {
    // The comparison is strict, but a delay of 0 still ends on the first step, as timer already
    // holds that step's delta.
    if (timer > trigger_delay) enter_fall();
}

// Past its crush fraction the fall crushes on every step to its end.
void OriginalTriggeredStone::step_fall() {
    step_clip();
    const double duration = clip_duration(clip);
    // With a 2 s fall and a fraction of 0.25, crushing starts once timer passes 0.5 s. It comes
    // before the change to "explod1", which resets timer, so the last step of the fall crushes
    // too.
    if (timer > duration * crush_fraction) crush();
    if (timer >= duration) start_clip(SHATTER, State::SETTLE);
}

void OriginalTriggeredStone::step_settle() {
    step_clip();
    if (timer >= clip_duration(clip)) enter_rest();
}

// --- the crush ---

bool OriginalTriggeredStone::in_crush_zone(const engine::Vec3& point) const {
    return std::any_of(crush_zones.begin(), crush_zones.end(), [&](const GameSpace::WorldBox& zone) { return zone.holds(point); });
}

// The wolf and a sheep once a fall; the guard on every step it lies in a zone.
void OriginalTriggeredStone::crush() {
    engine::Node* level = parent();
    const engine::SceneTree* t = tree();
    if (!level || !t) return;
    struct Candidate {
        engine::Node* node;
        bool guard;
    };
    std::vector<Candidate> candidates;
    if (engine::Node* wolf = find_wolf()) candidates.push_back({wolf, false});
    for (engine::Node* guard : t->group_members(GUARDS_GROUP)) candidates.push_back({guard, true});
    for (engine::Node* sheep : t->group_members(SHEEP_GROUP)) candidates.push_back({sheep, false});
    const engine::WeakRef<engine::Node> self(this);
    for (const Candidate& c : candidates) {
        if (!self.get()) return;
        auto* body = dynamic_cast<engine::Node3D*>(c.node);
        // Only nodes that share the stone's parent can be hit; one held under another node is
        // passed over.
        if (!body || body->parent() != level) continue;
        const bool hit_before = std::any_of(victims.begin(), victims.end(),
                                            [&](const engine::WeakRef<engine::Node>& v) { return v.get() == c.node; });
        if (hit_before && !c.guard) continue;
        // The node's origin alone is tested, not its extent. A miss leaves it off the victims, so
        // a wolf or sheep that walks in later in the same fall is still hit.
        if (!in_crush_zone(body->global_position())) continue;
        if (!hit_before) victims.emplace_back(c.node);
        // The sheep test comes first, so a sheep gets lose() and never on_rock_crush().
        if (auto* sheep = dynamic_cast<SheepContract*>(c.node)) sheep->lose(CRUSH_CAUSE);
        else if (auto* target = dynamic_cast<RockCrushTarget*>(c.node)) target->on_rock_crush(this);
    }
}

float OriginalTriggeredStone::bottom() const {
    return crush_zones.empty() ? global_position().y : crush_zones.front().lower.y;
}

}  // namespace woolbane
