#pragma once
// OriginalSpriteEmitter: a small fixed pool of camera-facing sprites that rise and grow (dust, smoke,
// sparks, spray, leaves, wakes). Owners set the settings, then call configure().
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/render/sprite3d.h"
#include "engine/render/texture.h"
#include "engine/scene/node3d.h"

namespace woolbane {

class OriginalSpriteEmitter : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalSpriteEmitter";
    static constexpr int DEFAULT_CAPACITY = 3;

    struct Particle {
        engine::Sprite3D* sprite = nullptr;   // a child of the emitter
        double age = 0.0;
        engine::Vec3 velocity{0.0f};
        engine::Vec3 world_position{0.0f};    // where a world-space sprite is, whatever the emitter does
    };

    explicit OriginalSpriteEmitter(std::string name = "SpriteEmitter");
    const char* type_name() const override { return TYPE_NAME; }

    // --- settings, read by configure ---
    double life = 0.5;              // seconds
    double period = 0.5;            // seconds between two emissions
    float rise_speed = 2.0f;        // m/s
    float spread = 0.0f;            // largest sideways speed on x and z, m/s
    float size_start = 0.16f;       // width of a new sprite, metres
    float size_end = 0.64f;         // width at the end of its life
    int frame_index = 0;            // the frame new sprites show (wrapped into the frame count)
    bool world_space = false;       // sprites stay where they were emitted
    bool emitting = false;

    // Loads the frames and makes `capacity` hidden sprites; a path that fails to load is skipped (with
    // the texture loader's warning). Without frames the emitter never emits.
    void configure(const std::vector<std::string>& paths, int capacity = DEFAULT_CAPACITY);
    // Frames already loaded (tests, generated pictures).
    void configure_textures(std::vector<std::shared_ptr<engine::Texture>> textures, int capacity = DEFAULT_CAPACITY);
    // Emission off; every sprite free and hidden.
    void clear();

    bool is_free(const Particle& p) const { return p.age >= life; }
    int live_count() const;
    std::vector<Particle> particles;
    const std::vector<std::shared_ptr<engine::Texture>>& frames() const { return frames_; }

    // Random sideways speeds (tests seed it).
    engine::Rng rng;

protected:
    void process(double delta) override;
    void on_transform_changed() override;

private:
    void build_pool(int capacity);
    void release_pool();
    void place(Particle& p, const engine::Vec3& offset);
    void advance(double delta);
    void emit_one();
    float width_at(double age) const;

    std::vector<std::shared_ptr<engine::Texture>> frames_;
    double gathered_ = 0.0;
};

}  // namespace woolbane
