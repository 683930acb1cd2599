// The telescope: who may look through it, the lens view and its limits, the mask and the way back.
#include "mechanics/original_telescope.h"

#include <algorithm>
#include <cmath>

#include "contracts/wolf_body.h"
#include "data/tutorial_progress.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/retro_screen.h"
#include "engine/physics/character_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/render_scene.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/world3d.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

using nlohmann::json;

namespace {

// Swaps the wolf's view for a camera at the eyepiece and gives it back afterwards. on_enter_tree
// builds the model, the camera and the hidden mask once; interact saves the current camera and the
// wolf's visibility, locks the controls and shows the view; physics_process turns it until a fresh
// press; close undoes what interact changed. can_interact also chooses reverse_, which decides the
// heading and the focal value, so it has to run before either is read. The scene nodes are held
// through weak references, which are tested before use.
engine::MeshInstance* first_mesh(engine::Node& node) {
    // The node itself is tried before its children, depth first; a mesh node with no mesh loaded
    // is passed over, but its children are still searched.
    if (auto* mesh = dynamic_cast<engine::MeshInstance*>(&node); mesh && mesh->mesh()) return mesh;
    for (const auto& child : node.children())
        if (engine::MeshInstance* found = first_mesh(*child)) return found;
    return nullptr;
}

engine::Camera* current_camera(const engine::Node& node) {
    engine::World3D* world = node.world();
    auto* scene = world ? world->find_ext<engine::RenderScene>() : nullptr;
    return scene ? scene->current_camera() : nullptr;
}

// present separates a missing box from a wolf standing outside one; can_interact falls back to
// plain distance only in the first case.
bool box_holds(const json& definition, const char* key, const engine::Vec3& point, bool& present) {
    present = definition.contains(key) && definition[key].is_object();
    return present && TutorialProgress::contains(definition[key], point);
}

}  // namespace

OriginalTelescope::OriginalTelescope() { set_name(TYPE_NAME); }

void OriginalTelescope::apply_settings(const json& settings) {
    engine::Node3D::apply_settings(settings);
    // A definition that is not an object leaves the current one in place. It has to arrive before
    // on_enter_tree, which reads the model folder from it.
    if (settings.is_object() && settings.contains("definition") && settings["definition"].is_object())
        definition = settings["definition"];
}

engine::Camera* OriginalTelescope::camera() const { return camera_.get(); }
engine::CanvasLayer* OriginalTelescope::mask_layer() const { return mask_.get(); }

float OriginalTelescope::prop(const char* key) const {
    if (!definition.contains("props") || !definition["props"].is_object()) return 0.0f;
    const json& props = definition["props"];
    // A missing, non-numeric or infinite value reads as 0, which locks a turning axis or leaves a
    // focal value without an angle.
    return props.contains(key) && props[key].is_number() && std::isfinite(props[key].get<double>()) ? props[key].get<float>()
                                                                                                 : 0.0f;
}

// A negative limit counts by its size: the range never turns inside out.
float OriginalTelescope::yaw_limit() const { return std::abs(prop("0x10")) * LIMIT_UNIT * engine::TAU / 4096.0f; }
// A value of 32 gives 352/4096 of a turn, about 31 degrees up and down.
float OriginalTelescope::pitch_limit() const { return std::abs(prop("0x14")) * LIMIT_UNIT * engine::TAU / 4096.0f; }
// 600/4096 of a turn is about 53 degrees per second, so a full turn takes nearly 7 seconds.
float OriginalTelescope::turn_rate() { return TURN_RATE_UNITS * engine::TAU / 4096.0f; }

// A focal value not above 0 has no angle: the view keeps the one it has.
std::optional<float> OriginalTelescope::view_fov_degrees() const {
    const float focal = prop(reverse_ ? "0x24" : "0x1c");
    if (!(focal > 0.0f)) return std::nullopt;
    // A focal value of 384 gives 2 * atan(0.5), about 53 degrees; a larger one narrows the view.
    return glm::degrees(2.0f * std::atan(LENS_HEIGHT / (2.0f * focal)));
}

float OriginalTelescope::base_heading() const {
    const float yaw = engine::math::basis_to_euler(global_transform().basis).y;
    return reverse_ ? yaw : yaw + engine::PI;
}

// ------------------------------------------------------------------------------------------------
// Entering the level

void OriginalTelescope::on_enter_tree() {
    // A live camera_ means the parts exist already, so entering the tree again does not add them
    // twice.
    if (camera_) return;
    const std::string directory =
        definition.contains("directory") && definition["directory"].is_string() ? definition["directory"].get<std::string>() : "";
    if (!directory.empty()) {
        engine::Node* model = add_child(OriginalCinematicActor::instantiate_model(directory + "/worn"));
        model_ = engine::WeakRef<engine::Node>(model);
        if (engine::MeshInstance* mesh = first_mesh(*model)) {
            const engine::Aabb b = mesh->mesh()->aabb();
            // Centred in width and depth, at 85% of the height: a mesh from y 0 to 2 puts the
            // eyepiece at 1.7.
            optical_anchor_ = {b.center().x, b.position.y + ANCHOR_HEIGHT * b.size.y, b.center().z};
        }
    }
    camera_ = engine::WeakRef<engine::Camera>(add_new_child<engine::Camera>("TelescopeCamera"));
    add_to_group(WorldInteractableContract::GROUP);
    auto* layer = add_new_child<engine::CanvasLayer>("LensMask");
    layer->set_layer(MASK_LAYER);
    layer->set_visible(false);
    outer_ = engine::TextureCache::load(OUTER_TEXTURE);
    inner_ = engine::TextureCache::load(INNER_TEXTURE);
    auto* drawing = layer->add_new_child<engine::CanvasItem>("Mask");
    drawing->set_draw_callback([this](engine::Canvas& canvas) { draw_mask(canvas, outer_, inner_); });
    mask_ = engine::WeakRef<engine::CanvasLayer>(layer);
}

void OriginalTelescope::on_exit_tree() {
    if (viewing_) close();
}

// ------------------------------------------------------------------------------------------------
// Looking through it

bool OriginalTelescope::can_interact(WolfBody& wolf) {
    if (viewing_ || closed_this_step_ || !wolf.can_use_item() || !wolf.body().is_on_floor()) return false;
    const engine::Vec3 at = wolf.body().global_position();
    bool has_reverse = false;
    // The reverse box is tried first and so wins where the two overlap. While viewing, the early
    // return above leaves reverse_ untouched, which the heading limits depend on in each step.
    if (box_holds(definition, "reverse_box", at, has_reverse)) {
        reverse_ = true;
        return true;
    }
    reverse_ = false;
    bool has_normal = false;
    const bool in_normal = box_holds(definition, "normal_box", at, has_normal);
    if (has_normal) return in_normal;
    return glm::distance(at, global_position()) < REACH;
}

bool OriginalTelescope::interact(WolfBody& wolf) {
    if (!can_interact(wolf)) return false;
    actor_ = engine::WeakRef<engine::Node>(dynamic_cast<engine::Node*>(&wolf));
    // Read before make_current below, or the view would return to the telescope's own camera.
    previous_camera_ = engine::WeakRef<engine::Camera>(current_camera(*this));
    wolf.interrupt_actions();
    wolf.set_cinematic_controls_locked(true);
    if (auto* node = dynamic_cast<engine::Node*>(&wolf)) {
        wolf_was_visible_ = node->visible();
        node->set_visible(false);
    }
    heading_ = base_heading();
    pitch_ = 0.0f;
    if (engine::Camera* c = camera(); c)
        if (const auto fov = view_fov_degrees()) c->set_fov(*fov);
    viewing_ = true;
    opened_this_step_ = true;
    if (engine::Node* model = model_.get()) model->set_visible(false);
    if (engine::CanvasLayer* mask = mask_layer()) mask->set_visible(true);
    // Placed before it becomes current, so the first picture already uses the new heading.
    place_camera();
    if (engine::Camera* c = camera()) c->make_current();
    return true;
}

void OriginalTelescope::physics_process(double delta) {
    // closed_this_step_ holds from the closing press until the next physics step here, so that the
    // same press does not open the view again.
    closed_this_step_ = false;
    if (!viewing_) return;
    auto* wolf = dynamic_cast<WolfBody*>(actor_.get());
    // The wolf can disappear while viewing; the camera and the mask still have to go back.
    if (!wolf) {
        close();
        return;
    }
    const engine::Vec2 move = wolf->move_vector();
    const float step = turn_rate() * float(delta);
    const float base = base_heading();
    // The limits lie around the base heading, which is read afresh in each step, so they follow a
    // telescope that is itself turned.
    heading_ = std::clamp(heading_ - move.x * step, base - yaw_limit(), base + yaw_limit());
    pitch_ = std::clamp(pitch_ - move.y * step, -pitch_limit(), pitch_limit());
    place_camera();
    // The press that opened the view is not the one that closes it.
    if (opened_this_step_) {
        opened_this_step_ = false;
        return;
    }
    if (wolf->action_just_pressed("action")) {
        close();
        closed_this_step_ = true;
    }
}

void OriginalTelescope::place_camera() {
    engine::Camera* c = camera();
    if (!c) return;
    c->set_global_transform(engine::Transform(engine::math::basis_from_euler({pitch_, heading_, 0.0f}),
                                              global_transform().xform(optical_anchor_)));
}

void OriginalTelescope::close() {
    viewing_ = false;
    opened_this_step_ = false;
    if (engine::CanvasLayer* mask = mask_layer()) mask->set_visible(false);
    if (engine::Node* model = model_.get()) model->set_visible(true);
    // The wolf may be gone here, and then only the mask, the model and the camera are put back.
    auto* wolf = dynamic_cast<WolfBody*>(actor_.get());
    if (wolf) {
        wolf->set_cinematic_controls_locked(false);
        if (auto* node = dynamic_cast<engine::Node*>(wolf)) node->set_visible(wolf_was_visible_);
    }
    // The earlier camera when it is still there, else the wolf's own.
    engine::Camera* back = previous_camera_.get();
    if (!back && wolf) back = wolf->follow_camera();
    if (back) back->make_current();
    previous_camera_ = {};
}

// ------------------------------------------------------------------------------------------------
// The lens mask

void OriginalTelescope::draw_mask(engine::Canvas& canvas, const std::shared_ptr<engine::Texture>& outer,
                                  const std::shared_ptr<engine::Texture>& inner) {
    if (!outer) return;
    const engine::Vec2 window = canvas.size();
    const engine::Transform2D screen = engine::RetroScreen::transform(window);
    const engine::Vec2 tile = outer->size() * TILE_SCALE;
    // Pictures of 128 by 128 would give tiles of 192 and an area of 768 by 384.
    const engine::Vec2 area_size = tile * engine::Vec2(float(TILE_COLUMNS), float(TILE_ROWS));
    const engine::Vec2 corner = (engine::RetroScreen::SIZE - area_size) * 0.5f;
    // The tile area in window pixels, and black all around it.
    const engine::Vec2 lo = screen.xform(corner);
    const engine::Vec2 hi = screen.xform(corner + area_size);
    const engine::Color black(0.0f, 0.0f, 0.0f, 1.0f);
    canvas.set_transform(engine::Transform2D());
    // The bands are drawn in window pixels. Top and bottom span the full width, and the sides fill
    // only the height between them; the max calls give a band zero size where the tile area runs
    // past the window edge.
    canvas.draw_rect(engine::Rect2(0.0f, 0.0f, window.x, std::max(0.0f, lo.y)), black);
    canvas.draw_rect(engine::Rect2(0.0f, hi.y, window.x, std::max(0.0f, window.y - hi.y)), black);
    canvas.draw_rect(engine::Rect2(0.0f, lo.y, std::max(0.0f, lo.x), hi.y - lo.y), black);
    canvas.draw_rect(engine::Rect2(hi.x, lo.y, std::max(0.0f, window.x - hi.x), hi.y - lo.y), black);
    canvas.set_transform(screen);
    for (int row = 0; row < TILE_ROWS; ++row) {
        for (int column = 0; column < TILE_COLUMNS; ++column) {
            const bool rim = column == 0 || column == TILE_COLUMNS - 1;
            const std::shared_ptr<engine::Texture>& picture = rim ? outer : inner;
            if (!picture) continue;
            const engine::Rect2 cell(corner + tile * engine::Vec2(float(column), float(row)), tile);
            // One quarter of the lens serves all four: columns 2 and 3 are flipped across, and row
            // 1 is turned upside down.
            canvas.draw_texture_rect(picture, cell, engine::Color(1.0f), column >= TILE_COLUMNS / 2, row == 1);
        }
    }
}

}  // namespace woolbane
