#pragma once
// OriginalRockCover: the wolf hiding behind a rock, its WolfTakeovers::rock_cover. While it sneaks up
// to a cover rock it slides into place beside the rock's nearest side (COVER_ENTER, for the length of
// "cover_enter"), turns its back to it and stays there (COVER_HIDDEN), hidden from every eye beyond the
// rock for as long as it keeps sneaking there. The wolf's own physics step offers it every step; it
// claims the step while the wolf is in cover. A contact offset moves the wolf's skeleton so that its
// back touches the rock's visible face whatever the clip does.
//
// Out of cover -> COVER_ENTER (enter(), when an accepting rock is found) -> COVER_HIDDEN (the slide
// ends at the anchor) -> out of cover by leave(): lost eligibility, the rock no longer accepting,
// moving away, jump, run, a missed anchor or an interruption; cover may not start again for
// REENTRY_DELAY. Any other state change of the wolf clears cover without the delay.
#include <optional>
#include <string>
#include <vector>

#include "contracts/wolf_motion_mode.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class CoverRockContract;
class TovikController;

class OriginalRockCover : public WolfMotionMode {
public:
    static constexpr const char* RULES_PATH = "assets/models/tovik_cover_rules.json";
    static constexpr const char* MESH_DATA_PATH = "assets/models/tovik_data.json";
    static constexpr const char* ENTER_CLIP = "cover_enter";
    static constexpr double REENTRY_DELAY = 0.15;
    static constexpr float CONTACT_GAP = 0.015f;        // between the wolf's back and the rock's face
    static constexpr float MAX_CONTACT_OFFSET = 0.5f;
    static constexpr float ANCHOR_TOLERANCE = 0.03f;    // farther from the anchor when the slide ends: out
    static constexpr float MOVE_THRESHOLD_SQUARED = 0.01f;
    static constexpr double DEFAULT_ENTER_SECONDS = 0.5;   // "cover_enter" without clip data
    static constexpr int TORSO_JOINTS[] = {2, 3};

    // The rules file's values; the defaults stand in for a missing or malformed file.
    struct Rules {
        static constexpr double DEFAULT_GAP_UNITS = 25.0;
        static constexpr double DEFAULT_SCALE = 0.01;
        static constexpr double DEFAULT_TOWARD_SIDE_ANGLE_UNITS = 512.0;   // an eighth of a turn
        double gap_units = DEFAULT_GAP_UNITS;
        double scale = DEFAULT_SCALE;
        double toward_side_angle_units = DEFAULT_TOWARD_SIDE_ANGLE_UNITS;
        // The largest gap in metres between the wolf's body and a rock it touches.
        float gap() const { return float(gap_units * scale); }
        // cos of the largest angle between the stick and the direction toward the rock.
        float angle_limit() const;
    };
    // Reads the rules file: a missing file, or one whose fields are not all numbers of sensible size,
    // gives the defaults and one warning naming the file (and the field).
    static Rules read_rules(const std::string& path = RULES_PATH);

    struct TorsoVertex {
        int joint = 0;
        engine::Vec3 point{0.0f};
    };
    // Every vertex of the wolf's mesh data whose first joint is a torso joint; none without the file.
    static std::vector<TorsoVertex> read_torso_vertices(const std::string& path = MESH_DATA_PATH);

    explicit OriginalRockCover(Rules rules = read_rules());

    // --- WolfMotionMode ---
    bool step(WolfBody& wolf, double delta) override;
    bool is_active() const override { return rock_ != nullptr; }
    void clear() override;
    void leave(WolfBody& wolf) override;
    bool hidden_from_observer(const WolfBody& wolf, const engine::Vec3& observer) const override {
        return hidden_from(wolf, observer);
    }

    bool active() const { return is_active(); }
    bool hidden_from(const WolfBody& wolf, const engine::Vec3& eye) const;

    const Rules& rules() const { return rules_; }
    double reentry_delay() const { return reentry_delay_; }
    double elapsed() const { return elapsed_; }
    const engine::Vec3& face_normal() const { return face_normal_; }
    const engine::Vec3& anchor() const { return anchor_; }
    bool offset_active() const { return offset_active_; }
    // Tests and tools give the torso vertices themselves (the wolf reads them on first use).
    void set_torso_vertices(std::vector<TorsoVertex> vertices);
    // The contact offset for the current pose and weight (public for the frame benchmark).
    void update_contact_offset(TovikController& wolf, float weight);

private:
    bool eligible(const TovikController& wolf) const;
    CoverRockContract* held_rock() const;
    CoverRockContract* find_rock(const TovikController& wolf, const engine::Vec3& stick, bool moving) const;
    void enter(TovikController& wolf, engine::Node& rock_node, CoverRockContract& rock);
    double enter_duration(const TovikController& wolf) const;

    Rules rules_;
    TovikController* wolf_ = nullptr;   // the wolf that owns this mode, once it used it
    CoverRockContract* rock_ = nullptr;  // valid while rock_node_ lives
    engine::WeakRef<engine::Node> rock_node_;
    double elapsed_ = 0.0;
    double reentry_delay_ = 0.0;
    engine::Vec3 face_normal_{0.0f};
    engine::Vec3 entry_position_{0.0f};
    engine::Vec3 anchor_{0.0f};
    engine::Vec3 skeleton_home_{0.0f};
    bool offset_active_ = false;
    bool torso_read_ = false;
    std::vector<TorsoVertex> torso_;
};

}  // namespace woolbane
