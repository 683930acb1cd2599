#pragma once
// SlideRuleOverrides: the one keeper of temporary changes to a character body's two sliding rules
// (its minimum wall-slide angle and whether floor contact blocks motion against walls). Several level
// objects relax these rules for the wolf at the same time (the walking profile, the ice access); each
// applies its rules as an owner, and the body's own rules are captured once, when the first owner
// arrives, and put back only when the last owner leaves, whatever the order in which they leave.
// While owners remain, the rules of the most recent remaining owner are in force.
#include <optional>

namespace engine {
class CharacterBody;
class Node;
}

namespace woolbane {

class SlideRuleOverrides {
public:
    SlideRuleOverrides() = delete;

    struct Rules {
        float wall_min_slide_angle = 0.0f;
        bool floor_block_on_wall = false;
    };
    // Slide along any wall, and let walls move the body while it stands on the floor.
    static constexpr Rules FREE_SLIDING{0.0f, false};

    // Applies `rules` to `body` on behalf of `owner` (again on every call, so that a change made by
    // someone else in between is overwritten). The first owner captures the body's rules.
    static void apply(engine::CharacterBody& body, const engine::Node* owner, Rules rules = FREE_SLIDING);
    // Withdraws the owner's override: the most recent remaining owner's rules come back, or, when it
    // was the last one, the rules captured from the body. Nothing happens for an owner that holds none.
    static void release(engine::CharacterBody& body, const engine::Node* owner);
    static bool holds(const engine::CharacterBody& body, const engine::Node* owner);
    // The body's own rules while any override is on it.
    static std::optional<Rules> captured(const engine::CharacterBody& body);
    static Rules current(const engine::CharacterBody& body);
};

}  // namespace woolbane
