// The small rock: set-up and home, the lift and the put-down, the carry on the wolf's hand, its own
// fall and losses, the landing of a throw and the break.
#include "mechanics/original_small_rock.h"

#include <cmath>

#include "contracts/action_stage.h"
#include "contracts/fall_zone_contract.h"
#include "contracts/level_environment_contract.h"
#include "text/game_localization.h"
#include "contracts/rock_crush_target.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "data/catapult_record.h"
#include "data/game_space.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "models/clip_cue_tracker.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

using nlohmann::json;

namespace {

// Only the clip is filled in here; callers that need work at the start or end of the clip add
// their own enter or exit hook to the returned stage.
ActionStage stage(const char* clip) {
    ActionStage s;
    s.clip = clip;
    return s;
}

}  // namespace

OriginalSmallRock::OriginalSmallRock() : engine::CharacterBody("SmallRock") {}

// A key missing from the settings leaves the present value alone. The record has to be in place
// before the rock enters the tree, because on_enter_tree builds the model and the cone from it
// once only.
void OriginalSmallRock::apply_settings(const json& settings) {
    engine::CharacterBody::apply_settings(settings);
    if (settings.contains("definition")) definition = settings["definition"];
    if (settings.contains("sounds")) sounds = PropSoundTable::parse(settings["sounds"], "runtime.json");
}

// The state is not stored but worked out from the flag and the two references, tested in this
// order. A rock with `shattered_` set therefore reads SHATTERED even while a catapult is still
// noted as its owner.
OriginalSmallRock::State OriginalSmallRock::state() const {
    if (shattered_) return State::SHATTERED;
    if (carrier_.get()) return State::CARRIED;
    if (catapult_owner_.get()) return State::FLOWN;
    return State::RESTING;
}

// These casts give null when the reference is empty or the node is of another type, so callers
// test the result before use.
OriginalCinematicActor* OriginalSmallRock::visual() const { return dynamic_cast<OriginalCinematicActor*>(visual_.get()); }
OriginalCinematicActor* OriginalSmallRock::broken_visual() const { return dynamic_cast<OriginalCinematicActor*>(broken_.get()); }
WolfBody* OriginalSmallRock::carrier_body() const { return dynamic_cast<WolfBody*>(carrier_.get()); }
bool OriginalSmallRock::floor_shape_enabled() const { return shape_count() > 0 && !is_shape_disabled(0); }

// Inside a tree the switch is queued, so floor_shape_enabled can still report the former setting
// right after this call. The shape count is tested when the switch is applied, as a rock without a
// cone has no shape 0.
void OriginalSmallRock::set_floor_shape(bool on) {
    auto apply = [this, on] {
        if (shape_count() > 0) set_shape_disabled(0, !on);
    };
    if (engine::SceneTree* t = tree()) t->call_deferred(this, apply);
    else apply();
}

// ------------------------------------------------------------------------------------------------
// Entering the level

void OriginalSmallRock::on_enter_tree() {
    engine::CharacterBody::on_enter_tree();
    // Entering the tree a second time must not add the models, the sound player, the shape and the
    // respawn connection again.
    if (entered_) return;
    entered_ = true;
    add_to_group(WorldInteractableContract::GROUP);
    add_to_group(ROCKS_GROUP);
    add_to_group(GROUNDED_GROUP);
    set_meta("original_class", std::string(CLASS_NAME));
    if (definition.is_object() && definition.contains("res") && definition["res"].is_number_integer())
        set_meta("original_resource", definition["res"].get<int64_t>());
    // The whole rock idling on "stand", the hidden break effect and the sound player.
    if (definition.is_object() && definition.contains("directory") && definition["directory"].is_string()) {
        auto made = OriginalCinematicActor::instantiate_model(definition["directory"].get<std::string>() + "/worn");
        made->set_name("Model");
        visual_ = engine::WeakRef<engine::Node>(add_child(std::move(made)));
        if (OriginalCinematicActor* v = visual()) v->idle(STAND_CLIP);
    }
    auto effect = OriginalCinematicActor::instantiate_model(std::string(BREAK_EFFECT) + "/worn");
    effect->set_name("Break");
    broken_ = engine::WeakRef<engine::Node>(add_child(std::move(effect)));
    if (auto* b = dynamic_cast<engine::Node3D*>(broken_.get())) b->set_visible(false);
    sound_ = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("Sound")));
    // The floor shape: a cone from the top centre of the first box down to 16 points round its base.
    if (const auto box = CatapultRecord::rock_box(definition)) {
        // The hull points are relative to the box centre and the offset moves them back. A box
        // from (-0.5, 0, -0.5) to (0.5, 1, 0.5) has its centre at (0, 0.5, 0): the tip is at y 0.5
        // and the ring at y -0.5, which the offset turns into 1 and 0. Different x and z sizes
        // give an elliptical base.
        const engine::Vec3 centre = (box->lower + box->upper) * 0.5f, half = box->size() * 0.5f;
        std::vector<engine::Vec3> points{engine::Vec3(0.0f, box->upper.y - centre.y, 0.0f)};
        for (int i = 0; i < CONE_POINTS; ++i) {
            const float a = float(i) * 2.0f * float(M_PI) / float(CONE_POINTS);
            points.emplace_back(half.x * std::cos(a), box->lower.y - centre.y, half.z * std::sin(a));
        }
        // Kept as a member because placement_from must shift its test shapes by the same amount.
        cone_offset_ = centre;
        cone_ = engine::Shape::convex_hull(std::move(points), "small rock");
        add_shape(cone_, engine::Transform(engine::Basis(1.0f), cone_offset_));
    } else {
        engine::Log::warning("Small rock " + name() + ": catapults.json: its record has no usable 'boxes' entry 0");
    }
    set_physics_process_priority(PHYSICS_PRIORITY);
    set_process_priority(FRAME_PRIORITY);
    set_physics_process(true);
    set_process(true);
    if (engine::SceneTree* t = tree()) {
        // The connection is made once, with the first member of the group at this moment. It runs
        // return_home whatever state the rock is in, so a broken or flying rock is also reset by a
        // respawn.
        const auto players = t->group_members("player");
        if (!players.empty())
            if (auto* w = dynamic_cast<WolfContract*>(players.front())) w->respawned().connect(this, [this] { return_home(); });
    }
}

void OriginalSmallRock::on_ready() {
    engine::CharacterBody::on_ready();
    // After the builder has placed it.
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { find_home(); });
    else find_home();
}

// Settles the rock on the ground and takes that spot as home. Placed at y 2, it casts a ray from y
// 3 down to y -3; a hit at 1.8 gives a home height of 1.805. Without a hit, the height it was
// placed at stands.
void OriginalSmallRock::find_home() {
    engine::Vec3 at = global_position();
    if (const engine::PhysicsWorld* world = physics_world()) {
        // The ray starts above the rock and would otherwise meet its own cone first.
        const engine::ExcludeList exclude{this};
        if (const auto hit = world->intersect_ray(at + engine::Vec3(0, HOME_RAY_UP, 0), at - engine::Vec3(0, HOME_RAY_DOWN, 0),
                                                  WORLD_LAYER, exclude))
            at.y = hit->point.y + HOME_LIFT;
    }
    home_ = at;
    set_global_position(at);
}

// ------------------------------------------------------------------------------------------------
// The lift and the put-down

bool OriginalSmallRock::can_interact(WolfBody& wolf) {
    // 1. Busy or unable.
    if (shattered_ || catapult_owner_.get() || !wolf.can_use_item()) return false;
    // The carrier has to be recognised before the full-hands test below: take_up stores this very
    // rock in the wolf's `carried_object`, so that test would refuse every put-down.
    const engine::CharacterBody& body = wolf.body();
    // 2. Its carrier may put it down while it stands.
    if (carrier_.get() == &body) return body.is_on_floor();
    // 3. Someone else's, or the wolf's hands full.
    if (carrier_.get() || wolf.takeovers().carried_sheep.get() || wolf.takeovers().carried_object.get() || wolf.held_item())
        return false;
    // 4. Near enough.
    const engine::Vec3 here = body.global_position(), at = global_position();
    // Reach is measured flat and height separately. A rock 1.0 m away in x and 0.5 m in z is at
    // 1.12 m and can be lifted; at 1.0 m in both it is at 1.41 m and cannot.
    return body.is_on_floor() && std::hypot(at.x - here.x, at.z - here.z) <= LIFT_REACH && std::fabs(at.y - here.y) <= LIFT_HEIGHT;
}

std::optional<std::string> OriginalSmallRock::action_label(WolfBody& wolf) {
    return GameLocalization::text(LABEL_BANK, LABEL_LIST, carrier_.get() == &wolf.body() ? PUT_DOWN_TEXT : LIFT_TEXT);
}

// Queues two clips, and the change of hands happens in the exit hook of the first. Until then the
// rock keeps its state, so an action that ends before that hook runs leaves it where it was.
bool OriginalSmallRock::interact(WolfBody& wolf) {
    if (!can_interact(wolf)) return false;
    WolfActions* actions = wolf.companions().item_actions();
    if (!actions) return false;
    // The hooks run later, when the rock or the wolf may be gone, so they hold weak references and
    // look both up again each time.
    const engine::WeakRef<engine::Node> self(this), who(dynamic_cast<engine::Node*>(&wolf));
    auto rock = [self] { return dynamic_cast<OriginalSmallRock*>(self.get()); };
    auto carrier = [who] { return dynamic_cast<WolfBody*>(who.get()); };
    auto stages = std::make_shared<ActionStages>();
    if (carrier_.get() == &wolf.body()) {
        // The hook is stored inside the list it wants to change. A shared pointer here would make
        // the list own itself and never be freed.
        std::weak_ptr<ActionStages> list = stages;
        ActionStage down = stage(DROP_CLIP);
        down.exit = [rock, carrier, list] {
            OriginalSmallRock* r = rock();
            WolfBody* w = carrier();
            if (!r || !w) return;
            // The spot is worked out at the end of the clip, from where the wolf stands then, not
            // from where the action began.
            if (const auto spot = r->placement_from(*w)) {
                r->drop_at(spot->position);
                return;
            }
            // No room: the second clip is swapped for the refusal before it is reached. drop_at
            // has not run, so the rock stays in the wolf's hand.
            if (auto s = list.lock(); s && s->size() > 1) (*s)[1] = stage(REFUSED_CLIP);
        };
        stages->push_back(std::move(down));
        stages->push_back(stage(DROP_END_CLIP));
    } else {
        ActionStage up = stage(LIFT_CLIP);
        up.enter = [rock, actions] {
            if (OriginalSmallRock* r = rock()) actions->face(r->global_position());
        };
        up.exit = [rock, carrier] {
            OriginalSmallRock* r = rock();
            WolfBody* w = carrier();
            if (r && w) r->take_up(*w);
        };
        stages->push_back(std::move(up));
        stages->push_back(stage(LIFT_END_CLIP));
    }
    return actions->begin(stages);
}

// CARRIED, entry.
void OriginalSmallRock::take_up(WolfBody& wolf) {
    // The rock's yaw relative to the wolf is kept through the carry. Lifted at yaw 1.0 by a wolf
    // at 0.25, it stores 0.75; put down with the wolf at 0.5, it lies at 1.25.
    carry_heading_ = engine::math::wrap_angle(rotation().y - wolf.skeleton_yaw());
    carrier_ = engine::WeakRef<engine::Node>(&wolf.body());
    // The link is held on both sides: the rock knows its carrier, and the wolf's entry stops it
    // from lifting another rock. drop_at clears both.
    wolf.takeovers().carried_object = engine::WeakRef<engine::Node>(this);
    carry_controller_ = wolf.make_carry_walk();
    // The exception is set on both bodies so that neither is blocked by the other while the rock
    // is held; drop_at has to remove the same pair.
    add_collision_exception_with(&wolf.body());
    wolf.body().add_collision_exception_with(this);
    set_floor_shape(false);
}

// CARRIED, step (physics): the wolf's own step hands over to the carry walk.
void OriginalSmallRock::move_carrier(double delta) {
    // Makes the walk anew if it is missing, provided there is still a carrier to ask for one.
    if (!carry_controller_) {
        const WolfBody* wolf = carrier_body();
        if (!wolf) return;
        carry_controller_ = wolf->make_carry_walk();
    }
    carry_controller_->step(*this, delta);
}

// CARRIED, step (frame): on the wolf's hand.
void OriginalSmallRock::follow_hand() {
    const WolfBody* wolf = carrier_body();
    if (!wolf) return;
    // This yaw and the item hand position are the fallback. They are replaced only when both
    // joints can be read, so that turn and position come from the same source.
    engine::Basis basis = engine::math::basis_from_euler(engine::Vec3(0.0f, wolf->skeleton_yaw(), 0.0f));
    engine::Vec3 hand = wolf->item_hand_position();
    const auto root = wolf->joint_world_transform(ROOT_JOINT);
    const auto joint = wolf->joint_world_transform(HAND_JOINT);
    if (root && joint) {
        // The turn comes from the root joint and only the position from the hand, so the rock does
        // not twist with the wrist.
        basis = root->basis * GameSpace::EXPORT_TO_WORLD;
        hand = joint->origin;
    }
    const engine::Vec3 up = engine::math::safe_normalized(basis[1], engine::Vec3(0, 1, 0));
    const engine::Basis turned = engine::math::basis_from_axis_angle(up, carry_heading_) * basis;
    // The offset runs along the rock's own turned x axis, so the side it is shifted to depends on
    // the heading stored at the lift.
    set_global_transform(engine::Transform(turned, hand + turned * engine::Vec3(HAND_OFFSET, 0.0f, 0.0f)));
}

std::optional<Placement> OriginalSmallRock::placement_from(WolfBody& wolf) {
    const engine::PhysicsWorld* world = physics_world();
    if (!world || !cone_) return std::nullopt;
    engine::CharacterBody& body = wolf.body();
    const engine::Vec3 facing = wolf.item_facing();
    const engine::Basis skeleton = engine::math::basis_from_euler(engine::Vec3(0.0f, wolf.skeleton_yaw(), 0.0f));
    // For a wolf at the origin with skeleton yaw 0 and facing (0, 0, 1), the point is (0.1, 0.7,
    // 0.92).
    const engine::Vec3 point = body.global_position() + engine::Vec3(0.0f, PLACE_UP, 0.0f) + facing * PLACE_FORWARD +
                               skeleton[0] * PLACE_SIDE;
    // 1. Ground below, leaving out the wolf, the rock and the grounded creatures.
    engine::ExcludeList exclude{&body, this};
    // Small rocks join this group themselves on entering, so another rock neither counts as ground
    // nor blocks the put-down.
    if (engine::SceneTree* t = tree())
        for (engine::Node* n : t->group_members(GROUNDED_GROUP)) exclude.push_back(n);
    // The ray only proves that there is ground within 30 m and finds its body. The rock is
    // released at the point itself and drops the rest of the way by its own fall.
    const auto ground = world->intersect_ray(point, point - engine::Vec3(0.0f, PLACE_RAY, 0.0f), WORLD_LAYER, exclude);
    if (!ground || ground->point.y > point.y) return std::nullopt;
    // 2. Room for the rock all the way from the point back to the wolf.
    const engine::Vec3 back = body.global_position() - point;
    // The cone is tested upright at 0/8 to 7/8 of the way back, which catches a thin wall between
    // the wolf and the spot. The wolf's own position is left out. The path also sinks, from 0.7 m
    // to about 0.09 m above the wolf's origin.
    for (int i = 0; i < PLACE_PROBES; ++i) {
        const engine::Vec3 at = point + back * (float(i) / float(PLACE_PROBES)) + cone_offset_;
        if (!world->intersect_shape(*cone_, engine::Transform(engine::Basis(1.0f), at), WORLD_LAYER, exclude, PLACE_MARGIN).empty())
            return std::nullopt;
    }
    Placement placement;
    placement.position = point;
    placement.support = engine::WeakRef<engine::Node>(ground->collider);
    return placement;
}

// CARRIED, exit; and where a put-down or a loss sets it.
void OriginalSmallRock::drop_at(const engine::Vec3& point) {
    // Everything that needs the wolf is done before `carrier_` is cleared below. If the wolf no
    // longer exists, the rock is still released and placed.
    if (WolfBody* wolf = carrier_body()) {
        set_global_transform(engine::Transform(
            engine::math::basis_from_euler(engine::Vec3(0.0f, wolf->skeleton_yaw() + carry_heading_, 0.0f)), global_position()));
        // The wolf's entry is cleared only if it still names this rock, so another object it has
        // since taken up is not lost.
        if (wolf->takeovers().carried_object.get() == this) wolf->takeovers().carried_object.reset();
        remove_collision_exception_with(&wolf->body());
        wolf->body().remove_collision_exception_with(this);
    }
    carrier_.reset();
    carry_controller_.reset();
    set_global_position(point);
    velocity = engine::Vec3(0.0f);
    vertical_speed_ = 0.0f;
    set_floor_shape(true);
    // From now on fall zones count as a loss; until its first move, a rock may lie inside one.
    thrown_ = true;
}

// ------------------------------------------------------------------------------------------------
// RESTING, step: its own fall and the losses

void OriginalSmallRock::physics_process(double delta) {
    // While carried, flown or broken the rock is moved by others or stands still, so its own
    // gravity and the loss checks must not act.
    if (state() != State::RESTING) return;
    // 1. Gravity, then the slide.
    vertical_speed_ = is_on_floor() ? 0.0f : std::max(-MAX_FALL_SPEED, vertical_speed_ - GRAVITY * float(delta));
    // With steps of 0.1 s a fall from rest runs at -1.5, -3.0 and so on, and is held at -10 from
    // the seventh step. The floor test uses the result of the previous move.
    velocity = engine::Vec3(0.0f, vertical_speed_, 0.0f);
    move_and_slide(delta);
    // 2.-4. Lost far below, in water, or in a fall zone once moved.
    if (global_position().y < home_.y - LOST_DEPTH || lost_in_water() || (thrown_ && lost_in_fall_zone())) return_home();
}

bool OriginalSmallRock::lost_in_water() const {
    engine::SceneTree* t = tree();
    if (!t) return false;
    // Water is tested 0.8 m above the rock's origin, so water that covers only the origin does not
    // take it.
    const engine::Vec3 probe = global_position() + engine::Vec3(0.0f, WATER_PROBE_UP, 0.0f);
    for (engine::Node* node : t->group_members(LevelEnvironmentContract::WATER_GROUP)) {
        const auto* water = dynamic_cast<const LevelEnvironmentContract*>(node);
        // Only water under the same parent node as the rock counts.
        if (water && node->parent() == parent() && water->water_at(probe)) return true;
    }
    return false;
}

bool OriginalSmallRock::lost_in_fall_zone() const {
    engine::SceneTree* t = tree();
    if (!t) return false;
    const engine::Vec3 here = global_position();
    for (engine::Node* node : t->group_members(FallZoneContract::GROUP)) {
        const auto* zone = dynamic_cast<const FallZoneContract*>(node);
        if (!zone || node->parent() != parent()) continue;
        // The zone is flat: the second component of its corners is world z. With corners (0, 0)
        // and (4, 6) and a fall height of 2, a rock at (3, 1.5, 5) is lost, while one at height 2
        // exactly is not.
        const engine::Vec2 lo = zone->minimum(), hi = zone->maximum();
        if (here.x >= lo.x && here.x <= hi.x && here.z >= lo.y && here.z <= hi.y && here.y < zone->fall_height()) return true;
    }
    return false;
}

void OriginalSmallRock::process(double delta) {
    if (carrier_.get()) follow_hand();
    else if (shattered_) step_break(delta);
}

// ------------------------------------------------------------------------------------------------
// FLOWN: the catapult moves it

void OriginalSmallRock::set_catapult_owner(engine::Node* catapult) {
    catapult_owner_ = catapult ? engine::WeakRef<engine::Node>(catapult) : engine::WeakRef<engine::Node>();
}

// FLOWN, exit.
void OriginalSmallRock::landed(bool impact) {
    // Clearing the owner ends FLOWN. Without an impact the rock is then RESTING, and
    // physics_process lets it fall from where it was left.
    catapult_owner_.reset();
    thrown_ = true;
    velocity = engine::Vec3(0.0f);
    vertical_speed_ = 0.0f;
    if (impact) shatter();
}

// ------------------------------------------------------------------------------------------------
// SHATTERED

// SHATTERED, entry.
void OriginalSmallRock::shatter() {
    shattered_ = true;
    shatter_time_ = 0.0;
    if (OriginalCinematicActor* v = visual()) v->set_visible(false);
    if (OriginalCinematicActor* b = broken_visual()) {
        b->set_visible(true);
        // Sampling at 0 puts the effect back to its start, as an earlier break leaves it posed at
        // its end.
        b->sample_animation(BREAK_CLIP, 0.0);
    }
    // The broken rock must not stand in the way while the clip plays; return_home switches the
    // shape on again.
    set_floor_shape(false);
    knock_out_guards();
}

void OriginalSmallRock::knock_out_guards() {
    engine::SceneTree* t = tree();
    if (!t) return;
    const engine::Vec3 at = global_position();
    for (engine::Node* node : t->group_members(GUARDS_GROUP)) {
        auto* guard = dynamic_cast<RockCrushTarget*>(node);
        auto* place = dynamic_cast<engine::Node3D*>(node);
        // A member of the group is skipped unless it can both take the blow and give a position.
        if (!guard || !place) continue;
        const engine::Vec3 p = place->global_position();
        // The zone is an upright cylinder round the rock. A guard 1.5 m off in x and 1.2 m in z is
        // at 1.92 m and is hit; at 1.5 m in both it is at 2.12 m and is spared.
        if (std::fabs(p.y - at.y) <= CRUSH_HEIGHT && std::hypot(p.x - at.x, p.z - at.z) <= CRUSH_REACH) guard->on_rock_crush(this);
    }
}

// SHATTERED, step: the break clip with its cues; a clip that is missing lasts no time at all, so the
// rock is whole at home at once rather than broken for ever.
void OriginalSmallRock::step_break(double delta) {
    OriginalCinematicActor* b = broken_visual();
    const RigClip* clip = b ? b->rig().clip(BREAK_CLIP) : nullptr;
    // The cues due in this step lie between the old and the new time, so the old one is read
    // before the clock moves on.
    const double previous = shatter_time_;
    shatter_time_ += delta;
    if (b) b->sample_animation(BREAK_CLIP, shatter_time_);
    if (clip)
        for (int id : ClipCueTracker::fired(clip->sound_cues, previous, shatter_time_, clip->duration, false)) {
            const std::string path = PropSoundTable::find(sounds, id);
            if (!path.empty() && sound_) {
                sound_->set_stream_path(path);
                sound_->play();
            }
        }
    // Tested after the cues, so those of the last step still sound. A clip of 1.2 s with steps of
    // 0.5 s ends on the third, at 1.5.
    if (shatter_time_ >= (clip ? clip->duration : 0.0)) return_home();   // SHATTERED, exit
}

// Any state -> RESTING at home.
void OriginalSmallRock::return_home() {
    // This has to come first: drop_at frees the wolf from the rock but also sets `thrown_`, which
    // is cleared below so that a rock at home counts as unmoved.
    if (carrier_.get()) drop_at(home_);
    catapult_owner_.reset();
    shattered_ = false;
    thrown_ = false;
    set_global_transform(engine::Transform(engine::Basis(1.0f), home_));
    velocity = engine::Vec3(0.0f);
    vertical_speed_ = 0.0f;
    if (OriginalCinematicActor* v = visual()) {
        v->set_visible(true);
        v->idle(STAND_CLIP);
    }
    if (OriginalCinematicActor* b = broken_visual()) b->set_visible(false);
    set_floor_shape(true);
}

}  // namespace woolbane
