#pragma once
// OriginalPerfumeScent: the cloud of 32 drifting puffs over a perfume that has been set down. One puff
// is born every PERIOD at 0.4 m above the bottle (a little to a side at random), rises 0.15 m/s, grows
// from 0.16 m to 0.64 m wide and vanishes after LIFE; with that period and life exactly 32 live at once.
// While a fan blows on the bottle the puffs drift along the wind at 4.5 m/s where it is strongest,
// 1.3 m above the bottle, and not at all below 0.5 m or above 2.1 m. The bottle's child "Scent"; it
// reads its bottle every frame and clears itself when the bottle is not set down and active.
//
// The puff pictures are the list "frames" of "assets/effects/perfume/source.json"; an empty or missing
// list shows no puffs and warns once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/render/texture.h"
#include "engine/scene/node3d.h"

namespace engine { class Sprite3D; }

namespace woolbane {

class PerfumeItem;

class OriginalPerfumeScent : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalPerfumeScent";
    static constexpr const char* NODE_NAME = "Scent";
    static constexpr const char* SOURCE_FILE = "assets/effects/perfume/source.json";
    static constexpr int PUFFS = 32;
    static constexpr double LIFE = 45056.0 / 4096.0;    // s
    static constexpr double PERIOD = 1408.0 / 4096.0;   // s
    static constexpr float BIRTH_HEIGHT = 0.4f, BIRTH_SPREAD = 0.08f;
    static constexpr float RISE_SPEED = 0.15f;          // m/s
    static constexpr float WIDTH_START = 0.16f, WIDTH_END = 0.64f;
    static constexpr float WIND_SPEED = 4.5f;           // m/s at full strength
    static constexpr float WIND_HEIGHT = 1.3f;          // full strength this high above the bottle
    static constexpr float WIND_BAND = 0.8f;            // none this far above or below it

    struct Puff {
        engine::Sprite3D* sprite = nullptr;
        double age = LIFE;   // LIFE or more: dead
        bool alive() const { return age < LIFE; }
    };

    explicit OriginalPerfumeScent(std::string name = NODE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    // The wind's strength at a height above the bottle, 0..1.
    static float wind_strength(float height);
    // Every puff dead and hidden, the spawn clock at 0.
    void clear();
    // One frame of the cloud (the frame update calls it).
    void advance(double delta);

    const std::vector<Puff>& puffs() const { return puffs_; }
    int live_count() const;
    const std::vector<std::shared_ptr<engine::Texture>>& frames() const { return frames_; }
    // Pictures given directly (tests, generated pictures); replaces what the source file listed.
    void set_frames(std::vector<std::shared_ptr<engine::Texture>> frames) { frames_ = std::move(frames); }

    // Picture choices and birth places (looks only).
    engine::Rng rng;

protected:
    void on_ready() override;
    void process(double delta) override;

private:
    PerfumeItem* bottle() const;
    void read_frames();
    void revive_one();
    void show_width(Puff& puff) const;

    std::vector<Puff> puffs_;
    std::vector<std::shared_ptr<engine::Texture>> frames_;
    double elapsed_ = 0.0;
};

}  // namespace woolbane
