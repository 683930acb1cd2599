#pragma once
// OriginalTelescope: a telescope the wolf looks through with the action key. The view is a
// first-person camera at the eyepiece behind a lens mask (screen layer 50), turned with the movement
// keys within the record's limits; a fresh action press closes it and the earlier camera comes back
// (the wolf's own camera when the earlier one is gone). Inside its reverse box the wolf looks the other
// way, with the reverse focal value.
//
// The record ("definition"): `directory` (model folder), `props` ("0x10" yaw limit and "0x14" pitch
// limit in 11/4096 of a turn, "0x1c" and "0x24" the focal values of the normal and reverse views),
// optional `normal_box` and `reverse_box` (raw boxes).
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/world_interactable_contract.h"
#include "engine/scene/node3d.h"

namespace engine {
class Camera;
class Canvas;
class CanvasLayer;
class Texture;
}

namespace woolbane {

class OriginalTelescope : public engine::Node3D, public WorldInteractableContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalTelescope";
    static constexpr int MASK_LAYER = 50;
    static constexpr float REACH = 2.0f;                       // metres, without boxes
    static constexpr float TURN_RATE_UNITS = 600.0f;           // 4096ths of a turn per second
    static constexpr float LIMIT_UNIT = 11.0f;                 // the limits count in 11/4096 of a turn
    static constexpr float LENS_HEIGHT = 384.0f;               // the focal value's image height
    static constexpr float ANCHOR_HEIGHT = 0.85f;              // of the model's height, above its bottom
    static constexpr const char* OUTER_TEXTURE = "assets/ui/telescope/outer.png";
    static constexpr const char* INNER_TEXTURE = "assets/ui/telescope/inner.png";
    static constexpr float TILE_SCALE = 1.5f;
    static constexpr int TILE_COLUMNS = 4;
    static constexpr int TILE_ROWS = 2;

    OriginalTelescope();
    const char* type_name() const override { return TYPE_NAME; }
    void apply_settings(const nlohmann::json& settings) override;   // "definition"

    nlohmann::json definition = nlohmann::json::object();

    // --- WorldInteractableContract ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    Kind kind() const override { return Kind::TELESCOPE; }

    // Back to the earlier camera (or the wolf's), the wolf shown and free again.
    void close();

    bool viewing() const { return viewing_; }
    bool reverse() const { return reverse_; }
    float heading() const { return heading_; }
    float pitch() const { return pitch_; }
    engine::Vec3 optical_anchor() const { return optical_anchor_; }
    engine::Camera* camera() const;
    engine::CanvasLayer* mask_layer() const;
    // The limits in radians (always non-negative) and the turn rate in radians per second.
    float yaw_limit() const;
    float pitch_limit() const;
    static float turn_rate();
    // The vertical field of view of the view in use, in degrees; none when its focal value is unusable.
    std::optional<float> view_fov_degrees() const;

    // The lens mask on a canvas of any size: black bands around a 4 x 2 tile area of the outer and
    // inner pictures, mirrored on the right half and the bottom row. Nothing without the outer picture.
    static void draw_mask(engine::Canvas& canvas, const std::shared_ptr<engine::Texture>& outer,
                          const std::shared_ptr<engine::Texture>& inner);

protected:
    void on_enter_tree() override;
    // Leaving while in use gives the wolf and the view back.
    void on_exit_tree() override;
    void physics_process(double delta) override;

private:
    float prop(const char* key) const;
    float base_heading() const;
    void place_camera();

    bool viewing_ = false;
    bool reverse_ = false;
    bool opened_this_step_ = false;
    bool closed_this_step_ = false;
    float heading_ = 0.0f;
    float pitch_ = 0.0f;
    bool wolf_was_visible_ = true;
    engine::Vec3 optical_anchor_{0.0f};
    engine::WeakRef<engine::Node> actor_;
    engine::WeakRef<engine::Camera> previous_camera_;
    engine::WeakRef<engine::Camera> camera_;
    engine::WeakRef<engine::Node> model_;
    engine::WeakRef<engine::CanvasLayer> mask_;
    std::shared_ptr<engine::Texture> outer_;
    std::shared_ptr<engine::Texture> inner_;
};

}  // namespace woolbane
