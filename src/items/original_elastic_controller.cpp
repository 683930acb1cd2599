// OriginalElasticController: the band's modes, ties, taking hold, the tension rule and its hold on the
// wolf's motion.
#include "items/original_elastic_controller.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "contracts/checkpoint_restore_contract.h"
#include "contracts/inventory_contract.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_band_body.h"
#include "contracts/wolf_body.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "items/elastic_tuning_settings.h"
#include "items/original_elastic_item.h"
#include "items/original_elastic_tree.h"
#include "text/game_localization.h"

namespace woolbane {

namespace {

using engine::Vec3;

// Whole centimetres of a length in metres, truncated toward zero; a value that is a whole number of
// centimetres up to binary rounding (0.29 m is 28.999... cm as a double, 8.03 m 802.99997 cm as a
// float) counts as that number.
constexpr double WHOLE_CM_SLACK = 1e-3;

// The nearest whole number is tried first and truncation comes after it, so 0.29 m gives 29.
// Truncation also drops small motions in both directions: 0.006 m is 0.6 cm and gives 0, as does
// -0.006 m.
int64_t to_cm(double metres) {
    const double scaled = metres * 100.0;
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) < WHOLE_CM_SLACK) return int64_t(nearest);
    return int64_t(std::trunc(scaled));
}

// A vector in whole centimetres. Once converted, sums and differences are exact integers, so the
// tension rule rounds only where it calls to_cm, cm or cm_of.
struct Cm {
    int64_t x = 0, y = 0, z = 0;
    Cm operator+(const Cm& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Cm operator-(const Cm& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 metres() const { return Vec3(float(double(x) / 100.0), float(double(y) / 100.0), float(double(z) / 100.0)); }
    // The length truncated down to whole centimetres.
    int64_t length() const {
        const int64_t squared = x * x + y * y + z * z;
        // The double square root can land beside the true integer root, so the two loops settle it
        // until root² <= squared < (root + 1)². For (1, 1, 0) squared is 2 and the result is 1.
        auto root = int64_t(std::sqrt(double(squared)));
        while (root * root > squared) --root;
        while ((root + 1) * (root + 1) <= squared) ++root;
        return root;
    }
};

Cm cm(const Vec3& v) { return {to_cm(v.x), to_cm(v.y), to_cm(v.z)}; }
Cm cm_of(double x, double y, double z) { return {to_cm(x), to_cm(y), to_cm(z)}; }

using engine::math::flat;

engine::Node3D* node3d(engine::Node* node) { return dynamic_cast<engine::Node3D*>(node); }

}  // namespace

const char* OriginalElasticController::mode_name(Mode mode) {
    switch (mode) {
        case Mode::Item: return "item";
        case Mode::One: return "one";
        case Mode::Strung: return "strung";
        case Mode::Pulled: return "pulled";
    }
    return "item";
}

OriginalElasticController::OriginalElasticController() : engine::Node3D(NODE_NAME) { set_physics_process(true); }
OriginalElasticController::~OriginalElasticController() = default;

// The ties are weak references to plain nodes. This and the accessors below give null when the
// reference is empty or the node is of another type, so callers test the result each time.
OriginalElasticTree* OriginalElasticController::tree_a() const { return dynamic_cast<OriginalElasticTree*>(tree_a_.get()); }
OriginalElasticTree* OriginalElasticController::tree_b() const { return dynamic_cast<OriginalElasticTree*>(tree_b_.get()); }
engine::MeshInstance* OriginalElasticController::band() const { return dynamic_cast<engine::MeshInstance*>(band_.get()); }
engine::AudioPlayer3D* OriginalElasticController::stretch_player() const {
    return dynamic_cast<engine::AudioPlayer3D*>(stretch_player_.get());
}
engine::Camera* OriginalElasticController::shot_camera() const { return dynamic_cast<engine::Camera*>(shot_camera_.get()); }
WolfBody* OriginalElasticController::bound_wolf() const { return dynamic_cast<WolfBody*>(wolf_.get()); }
bool OriginalElasticController::is_bound(const engine::Node& actor) const { return wolf_.get() == &actor; }

// A missing key and a value that is not a string both lead to the default path.
std::string OriginalElasticController::stretch_sound() const {
    const auto path = definition.contains("stretch_sound") ? engine::JsonAccess::as_string(definition["stretch_sound"]) : std::nullopt;
    return path ? *path : DEFAULT_STRETCH_SOUND;
}
std::string OriginalElasticController::snap_sound() const {
    const auto path = definition.contains("snap_sound") ? engine::JsonAccess::as_string(definition["snap_sound"]) : std::nullopt;
    return path ? *path : DEFAULT_SNAP_SOUND;
}

// ------------------------------------------------------------------------------------------------
// Start

void OriginalElasticController::read_definition() {
    // Ties a key of the definition to the name its value is checked under and the member it fills.
    // The two names differ for distance, height and speed, which are checked as
    // projection_distance, projection_height and projection_speed.
    struct Key {
        const char* key;
        const char* field;
        double* value;
    };
    // The order matters: max_length must stand before two_anchor_max_length, because the loop
    // copies the first into the second on reaching it. A definition with only max_length 8 sets
    // both to 8; adding two_anchor_max_length 9 changes the strung limit alone.
    const Key keys[] = {
        {"max_length", "max_length", &max_length},
        {"two_anchor_max_length", "two_anchor_max_length", &two_anchor_max_length},
        {"full_charge_threshold", "full_charge_threshold", &full_charge_threshold},
        {"minimum_launch_charge", "minimum_launch_charge", &minimum_launch_charge},
        {"automatic_launch_hold", "automatic_launch_hold", &automatic_launch_hold},
        {"distance", "projection_distance", &projection_distance},
        {"height", "projection_height", &projection_height},
        {"speed", "projection_speed", &projection_speed},
        {"return_speed", "return_speed", &return_speed},
        {"spring_strength", "spring_strength", &spring_strength},
    };
    for (const Key& k : keys) {
        // The strung band's limit defaults to the one just read.
        if (k.value == &two_anchor_max_length) two_anchor_max_length = max_length;
        // A missing key keeps the default silently; only a key that is present but fails the check
        // is logged.
        if (!definition.contains(k.key)) continue;
        if (const auto value = ElasticTuningSettings::checked(k.field, definition[k.key])) *k.value = *value;
        else engine::Log::warning(std::string("elastic definition: field '") + k.key + "' is not a usable value; its default taken");
    }
}

void OriginalElasticController::on_ready() {
    read_definition();
    // Runs after read_definition, so a value it sets wins over the one from the definition.
    ElasticTuningSettings::apply_saved(*this);
    add_to_group(GROUP);
    add_to_group(WorldInteractableContract::GROUP);
    make_band();
    // The deferred call can run after this node has gone or left the tree, so it holds a weak
    // reference and checks both before binding.
    engine::WeakRef<engine::Node> self(this);
    if (engine::SceneTree* t = tree())
        t->call_deferred(this, [self] {
            auto* controller = dynamic_cast<OriginalElasticController*>(self.get());
            if (!controller || !controller->tree()) return;
            for (engine::Node* member : controller->tree()->group_members(PLAYER_GROUP))
                if (member->world() == controller->world() && dynamic_cast<WolfBody*>(member)) {
                    // The first wolf body of the player group in this controller's world is taken,
                    // and the search stops there.
                    controller->bind_wolf(member);
                    break;
                }
        });
}

void OriginalElasticController::bind_wolf(engine::Node* wolf) {
    auto* body = dynamic_cast<WolfBody*>(wolf);
    // tie_first binds on each tie, so the same wolf returns here; otherwise on_respawn would be
    // connected once more for each tie and run several times per respawn.
    if (!body || wolf_.get() == wolf) return;
    wolf_ = wolf;
    body->respawned().connect(this, [this] { on_respawn(); });
}

void OriginalElasticController::make_band() {
    auto mesh = std::make_unique<engine::MeshInstance>(BAND_NAME);
    mesh->set_visible(false);
    mesh->set_cast_shadow(false);
    // If the shader material cannot be created, an empty one takes its place and the mesh still
    // gets an override.
    auto material = engine::ShaderMaterial::create(BAND_SHADER);
    if (!material) material = std::make_shared<engine::ShaderMaterial>();
    mesh->set_material_override(std::move(material));
    band_ = add_child(std::move(mesh));

    auto player = std::make_unique<engine::AudioPlayer3D>(STRETCH_SOUND_NAME);
    player->set_max_distance(STRETCH_MAX_DISTANCE);
    player->set_volume_db(STRETCH_VOLUME_DB);
    const std::string path = stretch_sound();
    if (engine::ResourceFS::exists(path))
        if (std::shared_ptr<engine::AudioStream> stream = engine::AudioStream::load(path)) {
            // Looping is set on a duplicate, so the stream that load returned keeps its own loop
            // setting.
            std::shared_ptr<engine::AudioStream> looped = stream->duplicate();
            looped->set_loop(true);
            player->set_stream(std::move(looped));
        }
    stretch_player_ = add_child(std::move(player));
}

void OriginalElasticController::on_exit_tree() {
    // Motions end before the base class leaves the tree. This also clears the wolf's owner fields
    // where they name this controller.
    cancel_motion();
    engine::Node3D::on_exit_tree();
}

// ------------------------------------------------------------------------------------------------
// Ties

bool OriginalElasticController::has_anchor(const OriginalElasticTree* tree) const {
    // The null test comes first because an unset tie is null too; without it a null tree would
    // count as tied.
    return tree && (tree == tree_a() || tree == tree_b());
}

// With one tie any tree is accepted: the tied one takes the band back, another one strings it. A
// strung band accepts only its two ends, and a band in Item or Pulled mode accepts none here.
bool OriginalElasticController::accepts_tree(const OriginalElasticTree* tree, engine::Node& actor) const {
    if (!is_bound(actor) || motion_running()) return false;
    return mode == Mode::One || (mode == Mode::Strung && has_anchor(tree));
}

// Acts by the current mode. Tying the first tree and untying a strung end are queued as wolf
// actions and change the state when a stage exits, so true then means only that the action began.
// With one tie the change happens at once.
bool OriginalElasticController::tree_action(OriginalElasticTree& tree, engine::Node& actor) {
    if (!tree.nearby(actor)) return false;
    auto* wolf = dynamic_cast<WolfBody*>(&actor);
    if (wolf && wolf->takeovers().carried_sheep) return false;
    WolfActions* actions = wolf ? wolf->companions().item_actions() : nullptr;
    // The stages run later, when the controller, tree or actor may be gone, so they capture weak
    // references and look them up again.
    engine::WeakRef<engine::Node> self(this), tree_ref(&tree), actor_ref(&actor);
    switch (mode) {
        case Mode::Item: {
            // Only the actor that holds the item can tie it, and only when it has an action runner
            // to play the clips.
            if (!item || item->holder() != &actor || !actions) return false;
            auto stages = std::make_shared<ActionStages>();
            ActionStage place;
            place.clip = TIE_CLIP;
            place.enter = [actor_ref, tree_ref] {
                auto* w = dynamic_cast<WolfBody*>(actor_ref.get());
                auto* t = dynamic_cast<OriginalElasticTree*>(tree_ref.get());
                if (w && t && w->companions().item_actions()) w->companions().item_actions()->face(t->global_position());
            };
            // The band is tied when the placing clip's stage ends, before the closing clip. The
            // mode is checked again because a restore or reset may have changed it meanwhile.
            place.exit = [self, tree_ref, actor_ref] {
                auto* c = dynamic_cast<OriginalElasticController*>(self.get());
                auto* t = dynamic_cast<OriginalElasticTree*>(tree_ref.get());
                if (c && t && actor_ref.get() && c->mode == Mode::Item) c->tie_first(*t, *actor_ref.get());
            };
            ActionStage end;
            end.clip = TIE_END_CLIP;
            stages->push_back(std::move(place));
            stages->push_back(std::move(end));
            return actions->begin(stages);
        }
        case Mode::One: {
            if (&tree == tree_a()) {
                // Clears the ties and the mode before the item is shown and collected.
                // inventory_record is left as it was.
                reset_item();
                if (!item) return false;
                if (auto* at = node3d(&actor)) item->set_global_transform(engine::Transform(engine::Basis(1.0f), at->global_position()));
                item->set_available(true);
                item->set_visible(true);
                item->show_model(true);
                InventoryContract* inventory = wolf ? wolf->companions().inventory() : nullptr;
                return inventory && item->collect(*inventory);
            }
            // Stringing to the second tree plays no clip. Engagement and tension are cleared so
            // that the pull of the one-anchor band does not carry over as slingshot charge.
            tree_b_ = &tree;
            mode = Mode::Strung;
            engaged = false;
            tension = 0.0;
            return true;
        }
        case Mode::Strung: {
            if (!has_anchor(&tree) || !actions) return false;
            auto stages = std::make_shared<ActionStages>();
            ActionStage untie;
            untie.clip = UNTIE_CLIP;
            untie.exit = [self, tree_ref] {
                auto* c = dynamic_cast<OriginalElasticController*>(self.get());
                if (!c || c->mode != Mode::Strung) return;
                // One mode reads only tree_a_, so when the first end is untied the second tree
                // moves into its place. Untying A from A-B leaves B as tree_a_; untying B leaves
                // A. tree_b_ ends up empty both ways.
                if (tree_ref.get() == c->tree_a_.get()) c->tree_a_ = c->tree_b_.get();
                c->tree_b_.reset();
                c->mode = Mode::One;
                c->engaged = false;
                c->tension = 0.0;
            };
            stages->push_back(std::move(untie));
            return actions->begin(stages);
        }
        case Mode::Pulled: return false;
    }
    return false;
}

InventoryRecord OriginalElasticController::fresh_record() const {
    if (!item) return {};
    return {item->item_id(), CLASS_ID, item->item_label(), item->icon_path(), item->kept()};
}

void OriginalElasticController::take_record_from(engine::Node& actor) {
    auto* wolf = dynamic_cast<WolfBody*>(&actor);
    InventoryContract* inventory = wolf ? wolf->companions().inventory() : nullptr;
    // The record is read before the item is removed, since it is what on_respawn hands back. When
    // the inventory holds none, a fresh one is built from the item.
    const std::optional<InventoryRecord> held = inventory && item ? inventory->record_of(item->item_id()) : std::nullopt;
    inventory_record = held ? *held : fresh_record();
    if (inventory && item) inventory->remove_item(item->item_id());
}

void OriginalElasticController::tie_first(OriginalElasticTree& tree, engine::Node& actor) {
    bind_wolf(&actor);
    tree_a_ = &tree;
    tree_b_.reset();
    mode = Mode::One;
    if (item) {
        // The item stays in the scene as the deployed band, with no holder, not available and with
        // its model hidden.
        item->set_holder(nullptr);
        item->set_available(false);
        item->set_deployed(true);
        item->set_global_transform(engine::Transform());
        item->set_visible(true);
        item->show_model(false);
        item->hide_hint();
    }
    take_record_from(actor);
    // The handle starts at the actor, giving the band an end point before the first physics step
    // updates it.
    if (auto* at = node3d(&actor)) handle = at->global_position();
}

// Projects a point onto the line between the anchors, measured horizontally. With a = (0, 2, 0), b
// = (4, 2, 0) and point (1, 0, 3), the axis is (4, 0, 0), t = 4 / 16 = 0.25, the foot is (1, 2, 0)
// and the normal (0, 0, 1), so distance is 3, side 1 and inside true.
std::optional<OriginalElasticController::Projection> OriginalElasticController::project(const Vec3& point) const {
    const OriginalElasticTree* ta = tree_a();
    const OriginalElasticTree* tb = tree_b();
    if (!ta || !tb) return std::nullopt;
    const Vec3 a = ta->anchor(), b = tb->anchor();
    const Vec3 axis = flat(b - a);
    const float squared = glm::dot(axis, axis);
    // Anchors almost directly above each other give no usable axis. Returning here keeps the
    // division and the normalize below away from a zero length.
    if (squared < AXIS_MIN_SQUARED) return std::nullopt;
    const float t = glm::dot(flat(point - a), axis) / squared;
    Projection p;
    // t is not clamped, so the foot can lie beyond either tree; inside tells the caller. The foot
    // uses the full difference of the anchors, so its height follows a sloping line.
    p.foot = a + (b - a) * t;
    const Vec3 normal = glm::normalize(Vec3(-axis.z, 0.0f, axis.x));
    const float s = glm::dot(point - p.foot, normal);
    p.inside = t >= 0.0f && t <= 1.0f;
    p.distance = std::fabs(s);
    // A point exactly on the line counts as side 1, so side is never 0.
    p.side = s >= 0.0f ? 1 : -1;
    return p;
}

// Without a second tree this is the first anchor, and without a first it is the handle, so callers
// get a point in each mode.
Vec3 OriginalElasticController::midpoint() const {
    const OriginalElasticTree* ta = tree_a();
    const OriginalElasticTree* tb = tree_b();
    if (!ta) return handle;
    if (!tb) return ta->anchor();
    return (ta->anchor() + tb->anchor()) * 0.5f;
}

// ------------------------------------------------------------------------------------------------
// Taking hold and letting go

bool OriginalElasticController::can_interact(WolfBody& wolf) {
    if (wolf.takeovers().carried_sheep) return false;
    if (!is_bound(wolf.body()) || motion_running()) return false;
    // Letting go is allowed before the checks on equipment, mode and distance, so a pulling wolf
    // is not held by the conditions for taking hold.
    if (pulling) return true;
    if (wolf.companions().equipped_node()) return false;
    if (mode != Mode::Strung) return false;
    const Vec3 at = wolf.body().global_position();
    const std::optional<Projection> p = project(at);
    if (!p || !p->inside) return false;
    // A wolf already stretching the band may take hold at any distance between the trees.
    // Otherwise it must be within 1 m horizontally and within 1.6 m of the line's height.
    return engaged || (p->distance < TAKE_HOLD_DISTANCE && std::fabs(at.y - p->foot.y) < LINE_HEIGHT_BAND);
}

bool OriginalElasticController::interact(WolfBody& wolf) {
    if (!can_interact(wolf)) return false;
    if (pulling) {
        release_pull();
        return true;
    }
    if (wolf.companions().equipped_node()) return false;
    wolf.interrupt_actions();
    // The flag, the mode and the owner field change together here, and cancel_motion undoes all
    // three. The fall speed is zeroed so that an earlier pull's fall does not carry over.
    pulling = true;
    pull_fall_speed_ = 0.0f;
    mode = Mode::Pulled;
    own_pull(true);
    if (const std::optional<Projection> p = project(wolf.body().global_position()))
        if (WolfActions* actions = wolf.companions().item_actions()) actions->face(p->foot);
    wolf.play_anim(PULL_IDLE_CLIP);
    return true;
}

std::optional<std::string> OriginalElasticController::action_label(WolfBody&) {
    return GameLocalization::text(TEXT_BANK, 0, pulling ? LET_GO_TEXT : TAKE_HOLD_TEXT);
}

// ------------------------------------------------------------------------------------------------
// Pulling

void OriginalElasticController::step_pull(WolfBody& wolf, double delta) {
    if (!pulling) return;
    auto* band_body = dynamic_cast<WolfBandBody*>(&wolf);
    engine::CharacterBody& body = wolf.body();
    const bool locked = wolf.inventory_controls_locked() || wolf.launch_controls_locked() || wolf.tutorial_movement_locked();
    // A jump releases the band before the wolf's own jump starts, and ends the step, so none of
    // the pull's velocity is applied on top of it.
    if (!locked && wolf.action_just_pressed("jump")) {
        release_pull();
        if (band_body) band_body->band_start_jump();
        return;
    }
    // Locked controls only zero the input. The rest of the step still runs, so gravity and the
    // band keep acting on the wolf.
    const engine::Vec2 input = locked ? engine::Vec2(0.0f) : wolf.move_vector();
    Vec3 direction = wolf.movement_camera_basis() * Vec3(input.x, 0.0f, input.y);
    direction.y = 0.0f;
    const float speed = band_body ? band_body->band_walk_speed() : 0.0f;
    // In the air the fall gathers speed step by step, whatever the band makes of it: a single step of
    // gravity (under a centimetre a step) is dropped by the band's whole-centimetre rule, and the wolf
    // would hang in the air off a ledge.
    body.velocity = direction * speed;
    if (body.is_on_floor()) {
        pull_fall_speed_ = 0.0f;
    } else {
        const float gravity = band_body ? band_body->band_fall_gravity() : 0.0f;
        pull_fall_speed_ = std::min(PULL_FALL_LIMIT, pull_fall_speed_ + gravity * float(delta));
        body.velocity.y = -pull_fall_speed_;
    }
    // Must come before move_and_slide: it puts the velocity through the tension rule, and the body
    // then moves by the result.
    modify_move(wolf, delta);
    body.move_and_slide(delta);
    // Both sides are squared, so the stick counts as moved beyond a length of 0.1.
    const bool moving = glm::dot(input, input) > MOVE_DEADZONE_SQUARED;
    const char* clip = moving ? PULL_MOVE_CLIP : PULL_IDLE_CLIP;
    // The clip is started only on a change; playing it anew each step would hold it at its
    // beginning.
    if (wolf.current_clip() != clip) wolf.play_anim(clip);
    if (band_body) {
        band_body->band_step_audio(delta, moving, body.is_on_floor());
        band_body->band_advance_state_time(delta);
    }
    // In the air, the wolf loses its hold once it is more than 1.6 m below the first anchor.
    if (const OriginalElasticTree* ta = tree_a();
        ta && !body.is_on_floor() && body.global_position().y < ta->anchor().y - PULL_RELEASE_DROP)
        release_pull();
}

// ------------------------------------------------------------------------------------------------
// The tension rule

OriginalElasticController::TensionResult OriginalElasticController::apply_tension(const Vec3& amount, const Vec3& velocity,
                                                                                  double delta, bool one) {
    // Limits one step of motion by the band's length and sets tension from it. Up to half the
    // limit the band is slack; from there to the limit a spring shortens the step; beyond it the
    // step is replaced (one anchor) or loses its horizontal part (strung).
    const double limit = one ? max_length : two_anchor_max_length;
    // A length limit below a centimetre (a tuning the overlay applied unchecked) counts as one.
    const int64_t limit_cm = std::max<int64_t>(1, to_cm(limit));
    const double half_cm = double(limit_cm) / 2.0;
    // True only when the wolf moves faster than 0.5 m/s and away from the anchor or midpoint,
    // since the dot product is negative on the way back.
    stretch_requested = glm::length(velocity) > STRETCH_SPEED && glm::dot(amount, velocity) > STRETCH_DOT;

    // Each axis is cut to whole centimetres before the band acts. At 60 steps a second a speed of
    // 0.5 m/s is 0.83 cm a step and becomes 0.
    Cm step = cm_of(double(velocity.x) * delta, double(velocity.y) * delta, double(velocity.z) * delta);
    Cm combined = cm(amount) + step;
    int64_t length = combined.length();
    const int64_t speed = to_cm(glm::length(glm::dvec3(velocity)));
    TensionResult result;
    result.over = length > limit_cm;
    if (result.over) {
        const double scale = double(limit_cm) / double(length);
        const Cm at_limit = cm_of(double(combined.x) * scale / 100.0, double(combined.y) * scale / 100.0,
                                  double(combined.z) * scale / 100.0);
        if (one) {
            // Back toward the anchor by limit × 0.2 / speed, but never past the limit once beyond a
            // moving wolf's own recoil.
            double recoil = double(limit_cm) / 100.0 * RECOIL / std::max(double(speed) / 100.0, MIN_RECOIL_SPEED);
            // With limit 11.5 m, length 12.5 m and speed 4 m/s, the recoil is 11.5 × 0.2 / 4 =
            // 0.575 m, under the 1 m beyond the limit, so it stands. A still wolf there would get
            // 2.3 / 0.01 = 230 m, which is cut to 1 m.
            const double beyond = double(length - limit_cm) / 100.0;
            recoil = std::min(recoil, std::max(beyond, FREE_RECOIL));
            const double per = recoil / (double(length) / 100.0);
            // The recoil replaces the wolf's own step instead of being added to it, and points
            // from the wolf toward the anchor.
            step = cm_of(-double(combined.x) / 100.0 * per, -double(combined.y) / 100.0 * per,
                         -double(combined.z) / 100.0 * per);
        } else {
            // A strung band stops horizontal motion at the limit but keeps the vertical part. The
            // length then counts as the limit, so the tension is exactly 1.
            step.x = 0;
            step.z = 0;
            length = limit_cm;
        }
        combined = at_limit;
    } else if (double(length) > half_cm) {
        // With limit 1150 cm and length 805 cm, half is 575 and the ratio 0.4. At 7 m/s effective
        // is 280, rate 286 and, for a step of 1/60 s (16 ms), force 286 × 16 / 1024 = 4, so the
        // wolf is drawn back 4 cm. Below 6 m/s effective is the 230 cm of stretch instead, which
        // gives 3 cm.
        const double ratio = (double(length) - half_cm) / half_cm;
        const int64_t effective = speed < to_cm(SPRING_SPEED) ? int64_t(std::floor(double(length) - half_cm))
                                                              : int64_t(std::floor(double(speed) * ratio));
        const int64_t rate = effective * 1024 / 1000;
        // The step counts as at least 1 ms, so a very short delta does not turn the factor into 0.
        // The integer divisions round down, so a weak pull can still come to 0.
        const int64_t force = rate * std::max<int64_t>(1, int64_t(std::floor(delta * 1000.0))) / 1024;
        const double pull = double(force) / 100.0 * spring_strength / (double(length) / 100.0);
        step = step - cm_of(double(combined.x) / 100.0 * pull, double(combined.y) / 100.0 * pull,
                            double(combined.z) / 100.0 * pull);
    }
    // 0 at half the limit and 1 at the limit: with 1150 cm, 575 gives 0 and 1150 gives 1. On one
    // anchor the length is not cut, so 1265 cm gives 1.2.
    tension = std::max(0.0, (double(length) - half_cm) / half_cm);
    // A strung band past the threshold counts as fully charged: with a threshold of 0.9, a tension
    // of 0.92 becomes 1.
    if (!one && tension >= full_charge_threshold) tension = 1.0;
    result.step = step.metres();
    return result;
}

// ------------------------------------------------------------------------------------------------
// The band on the wolf's motion

bool OriginalElasticController::grounded_rider(const WolfBody& wolf) const {
    // A wolf close above the floor still counts as grounded, so a small gap does not trigger a
    // launch. Jumping, or rising faster than 0.5 m/s, rules it out at once.
    const engine::CharacterBody& body = wolf.body();
    const auto* band_body = dynamic_cast<const WolfBandBody*>(&wolf);
    const float ground = band_body ? band_body->band_ground_distance() : 0.0f;
    return wolf.current_state() != WolfState::JUMP && body.velocity.y <= GROUNDED_RISE &&
           (body.is_on_floor() || ground < GROUNDED_DISTANCE);
}

// Returns true when the band has taken charge of the step, by rewriting the velocity or starting
// the return, and false when the motion is left as it was. A delta of zero or less is refused
// because the step is divided by it.
bool OriginalElasticController::modify_move(WolfBody& wolf, double delta) {
    if (!is_bound(wolf.body()) || motion_running() || wolf.cinematic_controls_locked() || delta <= 0.0) return false;
    engine::CharacterBody& body = wolf.body();
    const Vec3 at = body.global_position();
    // A grounded wolf is given at least 1 cm downward, since the whole-centimetre rule can reduce
    // its downward step to 0 and lose the floor contact. A larger downward step such as -0.03 m is
    // kept.
    auto press = [&](TensionResult& r) {
        if (grounded_rider(wolf)) r.step.y = std::min(float(GROUND_PRESS), r.step.y);
    };
    if (mode == Mode::One) {
        OriginalElasticTree* ta = tree_a();
        if (!ta) return false;
        const Vec3 anchor = ta->anchor();
        // physics_process sets this while the wolf is busy. It is used up here on the next move,
        // and the return starts if that wolf is over 3 m below the anchor.
        if (interacting) {
            interacting = false;
            if (at.y < anchor.y - RETURN_DROP) {
                start_retract(wolf);
                return true;
            }
        }
        TensionResult r = apply_tension(at - anchor, body.velocity, delta, true);
        press(r);
        // Turns the step back into a velocity, so that a move over the same delta covers just that
        // step.
        body.velocity = r.step / float(delta);
        handle = at;
        if (r.over && !body.is_on_floor() && at.y < anchor.y - RETURN_DROP) start_retract(wolf);
        return true;
    }
    if (mode != Mode::Strung && mode != Mode::Pulled) return false;
    const std::optional<Projection> p = project(at);
    // The position after this step is projected as well, so that crossing the line is noticed in
    // the step in which it happens.
    const std::optional<Projection> n = project(at + body.velocity * float(delta));
    if (!p || !n) return false;
    if (!pulling && n->inside) {
        // The wolf engages when this step takes it across the line between the trees with its
        // position from 1.6 m below the line up to the line. Going from side 1 to -1 stores -1; a
        // later step back to side 1 disengages it and clears the charge.
        if (!engaged && p->side != n->side && at.y >= p->foot.y - LINE_HEIGHT_BAND && at.y <= p->foot.y) {
            engaged = true;
            engaged_side = n->side;
        } else if (engaged && n->side != engaged_side) {
            engaged = false;
            tension = 0.0;
            hold_time = 0.0;
        }
    }
    if (!pulling && !engaged) return false;
    // The offset from the midpoint is doubled to compare with the whole band's limit: at 11.5 m
    // the limit is reached 5.75 m from the midpoint, and tension begins at about 2.88 m.
    const Vec3 amount = (at - midpoint()) * 2.0f;
    const bool grounded = grounded_rider(wolf);
    if (engaged && !grounded && tension > 0.0) {
        body.velocity.x *= float(AIR_CONTROL);
        body.velocity.z *= float(AIR_CONTROL);
    }
    TensionResult r = apply_tension(amount, body.velocity, delta, false);
    press(r);
    body.velocity = r.step / float(delta);
    handle = at;
    if (!pulling && tension > 0.0 && p->distance > TAKE_HOLD_DISTANCE) {
        const bool charged = tension >= minimum_launch_charge;
        // Time gathers only at a tension of 0.875 or more and falls back to 0 when it drops below.
        // With the 11.5 m limit that is about 5.4 m from the midpoint.
        hold_time = charged && tension >= AUTOMATIC_TENSION ? hold_time + delta : 0.0;
        // Leaving the ground with enough charge shoots at once; on the ground the stretch must be
        // held for automatic_launch_hold seconds. A minimum charge of 0 lets any positive tension
        // count.
        if (charged && (!grounded || hold_time >= automatic_launch_hold)) {
            // Copied first, because tension is a shared member and the launch needs the charge as
            // it was at this moment.
            const double charge = tension;
            start_vibration(handle, midpoint());
            start_launch(&body, amount, charge);
        }
    } else {
        hold_time = 0.0;
    }
    return true;
}

// Holds only with a single live tie; a strung or pulled band gives no such protection.
bool OriginalElasticController::protects_from_void(const WolfBody& wolf) const {
    return is_bound(wolf.body()) && mode == Mode::One && tree_a();
}

// ------------------------------------------------------------------------------------------------
// Ending motions

// The wolf's owner fields name this controller while it moves the wolf or the wolf holds the band;
// clearing one leaves it alone when another object holds it.
void OriginalElasticController::own_motion(bool owned) {
    WolfBody* wolf = bound_wolf();
    if (!wolf) return;
    engine::WeakRef<engine::Node>& field = wolf->takeovers().elastic_motion_owner;
    if (owned) field = this;
    else if (field.get() == this) field.reset();
}

void OriginalElasticController::own_pull(bool owned) {
    WolfBody* wolf = bound_wolf();
    if (!wolf) return;
    engine::WeakRef<engine::Node>& field = wolf->takeovers().elastic_pull_controller;
    if (owned) field = this;
    else if (field.get() == this) field.reset();
}

void OriginalElasticController::cancel_motion() {
    // A trip still being measured is kept as last_measurement and marked interrupted, not lost.
    if (measurement) {
        last_measurement = measurement;
        last_measurement->interrupted = true;
        measurement.reset();
    }
    interacting = false;
    stretch_requested = false;
    if (engine::AudioPlayer3D* player = stretch_player()) player->stop();
    // A flight is closed through finish_launch before the other records are dropped.
    if (flight) finish_launch();
    retract.reset();
    vibration.reset();
    pending_shot.reset();
    pulling = false;
    engaged = false;
    hold_time = 0.0;
    engaged_side = 0;
    own_motion(false);
    own_pull(false);
    // Only the hold ends: both ties stay, so a pulled band is strung again. Tension is left alone
    // and fades in physics_process.
    if (mode == Mode::Pulled) mode = Mode::Strung;
}

void OriginalElasticController::reset_item() {
    cancel_motion();
    mode = Mode::Item;
    tree_a_.reset();
    tree_b_.reset();
    tension = 0.0;
    if (engine::MeshInstance* mesh = band()) mesh->set_visible(false);
}

void OriginalElasticController::on_respawn() {
    cancel_motion();
    // The level root holds the wolf ("Player") and the checkpoint save side by side.
    engine::Node* level = wolf_.get() ? wolf_->parent() : nullptr;
    // During a checkpoint restore the ties are left alone, because restore_saved_state sets them
    // from the saved record.
    if (auto* save = level ? dynamic_cast<CheckpointRestoreContract*>(level->get_node(CheckpointRestoreContract::NODE_NAME)) : nullptr;
        save && save->restoring())
        return;
    // Only a band on one tree goes back to the inventory at a respawn. A strung band stays between
    // its trees.
    if (mode != Mode::One) return;
    reset_item();
    WolfBody* wolf = bound_wolf();
    if (!item || !wolf) return;
    InventoryContract* inventory = wolf->companions().inventory();
    item->set_available(false);
    item->set_owning_inventory(inventory);
    item->show_model(true);
    item->store();
    // The record saved when the band was tied is preferred. It can still be read here because
    // reset_item does not clear it.
    const InventoryRecord record = inventory_record.id.empty() ? fresh_record() : inventory_record;
    if (inventory) inventory->return_record(record, item);
}

// ------------------------------------------------------------------------------------------------
// Checkpoints

nlohmann::json OriginalElasticController::capture_state() const {
    const OriginalElasticTree* ta = tree_a();
    const OriginalElasticTree* tb = tree_b();
    // While the band is out, the stored record decides kept; with an empty record id the item
    // itself is asked, and without an item it is false.
    const bool kept = !inventory_record.id.empty() ? inventory_record.kept : (item && item->kept());
    return {{"a", ta ? ta->resource() : -1}, {"b", tb ? tb->resource() : -1}, {"kept", kept}};
}

// Starts from a reset band, so a record that is empty or not an object simply leaves it as the
// item. Ties are found again by comparing resource numbers with the trees of the same world.
void OriginalElasticController::restore_saved_state(const nlohmann::json& record) {
    reset_item();
    auto read_int = [&](const char* key, int64_t fallback) {
        if (!record.is_object() || !record.contains(key)) return fallback;
        const auto v = engine::JsonAccess::as_int(record[key]);
        return v ? *v : fallback;
    };
    inventory_record = fresh_record();
    if (record.is_object() && record.contains("kept") && record["kept"].is_boolean()) inventory_record.kept = record["kept"].get<bool>();
    // The fallback -2 differs from the -1 that capture_state writes for an absent tie.
    const int64_t a = read_int("a", -2), b = read_int("b", -2);
    if (engine::SceneTree* t = tree())
        for (engine::Node* member : t->group_members(TREES_GROUP)) {
            auto* tree_node = dynamic_cast<OriginalElasticTree*>(member);
            if (!tree_node || member->world() != world()) continue;
            if (tree_node->resource() == a) tree_a_ = tree_node;
            if (tree_node->resource() == b) tree_b_ = tree_node;
        }
    // A second tie without a first has no mode, so it is dropped and the band stays the item.
    if (!tree_a()) {
        tree_b_.reset();
        return;
    }
    mode = tree_b() ? Mode::Strung : Mode::One;
    if (item) {
        item->set_available(false);
        item->set_holder(nullptr);
        item->set_deployed(true);
        item->set_visible(true);
        item->show_model(false);
    }
    // The handle is set before drawing so that the band ends at the wolf and not at its former
    // place.
    if (WolfBody* wolf = bound_wolf()) handle = wolf->body().global_position();
    draw_band();
}

// ------------------------------------------------------------------------------------------------
// Tuning

TuningRecord OriginalElasticController::tuning_values() const {
    return {{"max_length", max_length},
            {"two_anchor_max_length", two_anchor_max_length},
            {"full_charge_threshold", full_charge_threshold},
            {"minimum_launch_charge", minimum_launch_charge},
            {"automatic_launch_hold", automatic_launch_hold},
            {"return_speed", return_speed},
            {"spring_strength", spring_strength},
            {"projection_distance", projection_distance},
            {"projection_height", projection_height},
            {"projection_speed", projection_speed}};
}

void OriginalElasticController::apply_tuning(const TuningRecord& values) {
    // This order must match tuning_values entry by entry, since a name's index there picks the
    // pointer here. Inserting a value in only one of the two lists would write the wrong member.
    double* fields[] = {&max_length,      &two_anchor_max_length, &full_charge_threshold, &minimum_launch_charge,
                        &automatic_launch_hold, &return_speed,     &spring_strength,       &projection_distance,
                        &projection_height, &projection_speed};
    const TuningRecord names = tuning_values();
    // Unknown names are ignored, values not named stay unchanged, and if a name comes twice the
    // later value wins.
    for (const auto& [key, value] : values)
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].first == key) *fields[i] = value;
    // Tension and hold time were built up under the former lengths and thresholds, so they start
    // again from 0.
    tension = 0.0;
    hold_time = 0.0;
}

// ------------------------------------------------------------------------------------------------
// The physics step

void OriginalElasticController::physics_process(double delta) {
    WolfBody* wolf = bound_wolf();
    if (!wolf) return;
    // Runs before the death check, so the trip includes this step even when cancel_motion closes
    // it next.
    measure_trip(delta);
    if (is_death_state(wolf->current_state())) {
        cancel_motion();
        return;
    }
    // Marks that the wolf acted or pushed something while on the band. The mark outlasts the
    // action until modify_move uses it, or cancel_motion clears it.
    if (mode == Mode::One && (wolf->companions().actions_busy() || wolf->takeovers().push_target)) {
        interacting = true;
        handle = wolf->body().global_position();
    }
    step_retract(delta);
    step_flight(delta);
    step_vibration(delta);
    // Comes after the motions have stepped. While a vibration runs the handle is not moved to the
    // wolf, so the band is not drawn back to it.
    if (!vibration && (mode == Mode::One || mode == Mode::Pulled || engaged)) handle = wolf->body().global_position();
    draw_band();
    update_stretch_audio();
    // Only a strung band that nobody stretches fades; otherwise apply_tension sets the value. At
    // 0.9375 per second a full tension of 1 is gone after about 1.07 s.
    if (mode == Mode::Strung && !engaged && !pulling) tension = std::max(0.0, tension - delta * TENSION_FADE);
}

}  // namespace woolbane
