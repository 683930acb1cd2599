#pragma once
// OriginalFrozenWater: the frozen part of the wolf's water mode. A wolf that stops plunging in
// freezing water turns into a block of ice ("FrozenWaterBlock", pinned to its body) that floats on
// the water's current 0.15 m under the swim line; a frozen river may take the block (it then moves
// it itself), otherwise the screen irises shut from 20 s and the wolf is back at its checkpoint at
// 21 s. A river that sets the block down on its shore hands the wolf back here, and the wolf hammers
// its way out: the shore phases "ground" (waiting for the first press), "start" and "shake" (the
// presses are counted over the shake cycles), "break" (the ice bursts) and "shiver", after which it
// stands free. The water mode owns one and hands it the step first.
#include <optional>
#include <set>
#include <string>

#include "contracts/water_zone.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class OriginalCinematicActor;
class OriginalWaterMotion;
class TovikController;

class OriginalFrozenWater {
public:
    // --- freezing and the frozen float ---
    static constexpr int64_t FREEZING_FLAG = WaterZone::FREEZING;
    static constexpr int64_t NO_SURFACE_FLAG = WaterZone::NO_SURFACE;
    static constexpr double FROZEN_RESTART_SECONDS = 20.0;   // frozen this long, the iris begins to close
    static constexpr double FROZEN_IRIS_SECONDS = 1.0;       // and is shut this much later
    static constexpr double TIME_TOLERANCE = 1e-6;           // sums of 1/60 s fall a little short
    static constexpr float FLOAT_DEPTH = 1.05f;              // the float line under the water's top
    static constexpr float FLOAT_MAX_VERTICAL = 2.0f;        // m/s toward the float line
    // --- the shore ---
    static constexpr int BREAK_PRESSES = 10;                 // presses counted over the shake to break out
    static constexpr double SHIVER_SECONDS = 4.0;
    // --- models, clips and sounds ---
    static constexpr const char* ICE_BLOCK_SCENE = "assets/effects/frozen_water/worn";
    static constexpr const char* ICE_BLOCK_NODE = "FrozenWaterBlock";
    static constexpr const char* ICE_BLOCK_CLIP = "stand2";
    static constexpr const char* SHORE_SCENE = "assets/levels/lvl_08/effects/frozen_shore/worn";
    static constexpr const char* SHORE_NODE = "FrozenShoreBlock";
    static constexpr const char* SHORE_CLOSED_CLIP = "closed";
    static constexpr const char* SHORE_SHAKE_CLIP = "freeze5";
    static constexpr const char* SHORE_BREAK_CLIP = "freeze6";
    static constexpr const char* SHORE_CUE_PATTERN = "assets/levels/lvl_08/audio/%d.wav";
    static constexpr const char* BREAK_LOOP = "assets/levels/lvl_08/audio/124.wav";
    static constexpr const char* SHIVER_LOOP = "assets/levels/lvl_03/audio/40.wav";
    static constexpr const char* FLOAT_CLIP = "frozen_float";
    static constexpr const char* SHAKE_START_CLIP = "frozen_shake_start";
    static constexpr const char* SHAKE_CLIP = "frozen_shake";
    static constexpr const char* BREAK_CLIP = "frozen_break";
    static constexpr const char* SHIVER_CLIP = "frozen_shiver";

    enum class ShorePhase { NONE, GROUND, START, SHAKE, BREAK, SHIVER };
    // "", "ground", "start", "shake", "break", "shiver".
    static const char* phase_name(ShorePhase phase);

    // The wolf turns to ice in `zone` (a swimming step that no longer sinks found freezing water).
    void freeze(TovikController& wolf);
    // One physics step of the frozen float; always claims it. `zone` is the water mode's record.
    bool frozen_step(TovikController& wolf, double delta, std::optional<WaterZone>& zone);
    // Another part took the frozen wolf: the ice goes, the wolf swims on.
    void thaw();
    // Set down on a shore by a frozen river: the wolf waits in its shore block for the first press.
    void begin_shore(TovikController& wolf, std::optional<WaterZone>& zone);
    // One physics step on the shore (not in a death state); always claims it.
    bool shore_step(TovikController& wolf, double delta);
    bool on_shore() const { return shore_phase != ShorePhase::NONE; }
    // Pins the ice block and the shore block to the wolf's body root.
    void update_attachment(TovikController& wolf);
    // Forgets all of it; both blocks hidden.
    void reset();

    OriginalCinematicActor* ice_block() const;
    OriginalCinematicActor* shore_effect() const;

    // --- state ---
    bool frozen = false;
    double frozen_time = 0.0;
    ShorePhase shore_phase = ShorePhase::NONE;
    double shore_time = 0.0;
    int presses = 0;
    double shore_effect_time = -1.0;   // into the shore block's break clip; negative while it does not run
    bool detached = false;             // the shore block stays where it burst

private:
    // The phases' entries.
    void enter_phase(TovikController& wolf, ShorePhase phase);
    void step_break_clip(TovikController& wolf, double delta);
    void step_phase(TovikController& wolf);

    // A model child of the wolf, made on first use; none (warned once) when its folder is missing.
    OriginalCinematicActor* model(TovikController& wolf, engine::WeakRef<engine::Node>& held, const char* scene,
                                  const char* name);
    // A clip length from the wolf's clip records, else its clip player, else a second: a shore
    // phase never lasts no time at all, so missing clips cannot keep the wolf in its ice.
    static double wolf_clip_seconds(const TovikController& wolf, const char* clip);
    void play_loop(TovikController& wolf, const std::string& path);
    bool sound_exists(const std::string& path);
    void warn_once(const std::string& key, const std::string& line);

    engine::WeakRef<engine::Node> ice_block_;
    engine::WeakRef<engine::Node> shore_effect_;
    engine::Transform detached_at_;    // the shore block's world placement once it has burst
    std::set<std::string> warned_;
};

}  // namespace woolbane
