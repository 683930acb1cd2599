#pragma once
// OriginalGeyserNetwork: the level's geysers ("GeyserNetwork" under the level root, made when the
// level's data holds geysers.json). Entry geysers (72) open and close on a cycle and swallow what
// stands in them while open; whirlpools (186) swallow the wolf or a sheep that wades in; after a
// transit the actor is shot up the entry's output geyser (73), which also throws up whatever stands
// in it while it spouts. A pushable rock left in an open entry corks it and silences its output.
//
// Actors in the network are passengers (inside an entry, on the way out), jets (flying up an output)
// or cooling down (not to be taken again at once); all are held weakly, so that an actor freed while
// inside is dropped on the next step and the reset on leaving the level skips freed ones.
//
// [SECTION] set-up        the records, the models, the sounds, the wolf's respawn
// [SECTION] physics step  the order of the step, outputs, entries, whirlpools
// [SECTION] actors        eligibility, capture, passengers, jets, release, reset
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/node.h"
#include "mechanics/geyser_actor_hold.h"
#include "mechanics/geyser_jet_rules.h"
#include "mechanics/geyser_site.h"
#include "mechanics/prop_sound_table.h"

namespace woolbane {

class WolfBody;

class OriginalGeyserNetwork : public engine::Node {
public:
    static constexpr const char* TYPE_NAME = "OriginalGeyserNetwork";
    static constexpr const char* NODE_NAME = "GeyserNetwork";
    static constexpr const char* GROUP = "geyser_networks";
    static constexpr const char* DATA_FILE = "geysers.json";
    static constexpr const char* SOUND_BANK_FILE = "ai_audio.json";
    static constexpr const char* FROZEN_RIVER_NODE = "FrozenRiverController";
    static constexpr int PHYSICS_PRIORITY = 200;   // after the wolf, the sheep, the rocks and the river
    static constexpr double JET_RAMP_SECONDS = GeyserJetRules::JET_RAMP_SECONDS;
    static constexpr int GEYSER_SOUND = 303;
    static constexpr int WHIRLPOOL_SOUND = 305;
    static constexpr double CORK_PULL_SECONDS = 0.19;
    static constexpr float CORK_PULL_SPEED = 8.0f;
    static constexpr double OTHER_SUCK_SECONDS = 1.3;   // anything but the wolf
    static constexpr double SUCK_BLEND_SECONDS = 0.84;  // drawn from where it stood to the geyser
    static constexpr double WHIRL_WAIT_SECONDS = 1.5;
    static constexpr float WHIRLPOOL_DEPTH = 2.0f;      // the whirlpool's model under the top of its box
    static constexpr double DEFAULT_SPOUT_SECONDS = 5.0;
    static constexpr double COOLDOWN_SECONDS = 0.4;
    static constexpr const char* WOLF_IN_CLIP = "geyser_in";
    static constexpr const char* WOLF_OUT_CLIP = "geyser_out";
    static constexpr const char* WOLF_FALL_CLIP = "fall";
    static constexpr const char* SHEEP_CLIP = "torna4";
    static constexpr const char* SHEEP_FALLBACK_CLIP = "walk2";

    struct Passenger {
        engine::WeakRef<engine::Node> actor;
        GeyserSavedActor saved;
        std::string phase = "suck";
        double time = 0.0;
        size_t entry = 0;               // index in `sites`
        engine::Vec3 origin{0.0f};
        double duration = 0.0;
    };
    struct Jet {
        engine::WeakRef<engine::Node> actor;
        GeyserSavedActor saved;
        double time = 0.0;
        size_t output = 0;              // index in `sites`
        bool emerging = false;
        double delay = 0.0;             // the emergence delay
    };
    struct Cooldown {
        engine::WeakRef<engine::Node> actor;
        double seconds = 0.0;
    };

    OriginalGeyserNetwork();
    ~OriginalGeyserNetwork() override;
    const char* type_name() const override { return TYPE_NAME; }

    // [SECTION] set-up
    // The records and sound bank to use instead of the level's files (read when it enters the level
    // otherwise); `source` names them in warnings.
    void set_data(nlohmann::json records, const std::string& source, PropSoundTable::Table sounds = {});

    // [SECTION] actors
    // Every passenger and jet let go, cooldowns and corks cleared, every entry and whirlpool idle.
    void reset();
    bool holds(const engine::Node* actor) const;
    const Passenger* passenger(const engine::Node* actor) const;
    const Jet* jet(const engine::Node* actor) const;
    bool cooling(const engine::Node* actor) const;

    std::vector<GeyserSite> sites;
    std::vector<Passenger> passengers;
    std::vector<Jet> jets;
    std::vector<Cooldown> cooldowns;

protected:
    void on_ready() override;
    void on_exit_tree() override;
    void physics_process(double delta) override;

private:
    void build_sites();
    GeyserSite* output_of(const GeyserSite& site);
    WolfBody* wolf() const;
    bool is_wolf(const engine::Node* actor) const;

    void step_outputs(double delta);
    void step_entry(GeyserSite& entry, double delta);
    void step_whirlpool(GeyserSite& pool, double delta);
    void step_passengers(double delta);
    void step_jets(double delta);
    void start_jets();

    std::vector<engine::Node*> candidates() const;
    bool eligible(engine::Node& actor) const;
    void capture(engine::Node& actor, size_t site);
    void leave_entry(size_t index);
    void start_jet(engine::Node& actor, size_t output, std::optional<GeyserSavedActor> saved, bool emerging);
    void release_jet(size_t index);
    std::string sound_path(int id) const;

    nlohmann::json records_;
    std::string source_;
    PropSoundTable::Table sounds_;
    bool has_data_ = false;
    bool frozen_river_ = false;
    engine::WeakRef<engine::Node> level_;
    engine::WeakRef<engine::Node> wolf_;
};

}  // namespace woolbane
