#pragma once
// TovikRunDust: dust puffs left behind a runner (the wolf's child "RunDust"; the race's bird has one
// too). A fixed pool of camera-facing puffs placed in world space; the spawn interval follows the
// runner's speed.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/shader_material.h"
#include "engine/render/sprite3d.h"
#include "engine/render/texture.h"
#include "engine/scene/node3d.h"

namespace woolbane {

class TovikRunDust : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "TovikRunDust";
    static constexpr const char* NODE_NAME = "RunDust";
    static constexpr double LIFE = 2608.0 / 4096.0;            // a puff's life, seconds
    static constexpr double BASE_INTERVAL = 163.0 / 4096.0;    // spawn interval at top speed
    static constexpr int DEFAULT_CAPACITY = 32;
    static constexpr float MIN_SPEED = 0.5f;                   // slower runners count as this fast
    static constexpr float RISE_SPEED = 0.2f;                  // m/s added to every puff's drift
    static constexpr float SPAWN_HEIGHT = 0.2f;                // above the runner's feet
    static constexpr float WIDTH_START = 0.4f;
    static constexpr float WIDTH_GROWTH = 0.8f;                // width at the end: 1.2 m
    static constexpr const char* FRAMES_SOURCE = "assets/effects/run_dust/source.json";
    static constexpr const char* DUST_SHADER = "shaders/original_dust";

    struct Puff {
        engine::Sprite3D* sprite = nullptr;
        double age = LIFE;
        engine::Vec3 direction{0.0f};
        std::shared_ptr<engine::ShaderMaterial> material;   // the puff's own dust material
        engine::Vec3 world_position{0.0f};
    };

    explicit TovikRunDust(std::string name = NODE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    // The pool's size; read when the node is attached (the bird's dust uses 16).
    int capacity = DEFAULT_CAPACITY;

    // Called once per update of the runner: seconds; whether it raises dust now; its feet; its facing;
    // its horizontal speed; its top speed. A top speed of zero or less raises nothing.
    void update_dust(double delta, bool emitting, const engine::Vec3& point, const engine::Vec3& facing,
                     float speed, float maximum);
    void clear();

    // Puff brightness for the fraction f of its life: up to 1 at a quarter, then down to 0.
    static float puff_grey(float f);

    std::vector<Puff> particles;
    double spawn_timer = 0.0;

    // Frames used for new puffs (loaded when attached; tests may set their own before attaching).
    std::vector<std::shared_ptr<engine::Texture>> frames;

    // "capacity" besides the Node3D settings.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void on_transform_changed() override;

private:
    void load_frames();
    void build_pool();
    void spawn(const engine::Vec3& point, const engine::Vec3& facing);
    bool pool_built_ = false;
};

}  // namespace woolbane
