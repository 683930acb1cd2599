#pragma once
// OriginalBurntTint: blackens a skinned model after an explosion, and clears it again, through the
// tint parameters of the retro shaders on the model's own material copies.
namespace woolbane {

class LegacySkinRenderer;

class OriginalBurntTint {
public:
    OriginalBurntTint() = delete;

    static constexpr const char* COLOR_PARAMETER = "original_tint_color";
    static constexpr const char* AMOUNT_PARAMETER = "original_tint_amount";

    // Sets black and amount 1 (enabled) or 0 on every material of the skin; nothing without a skin.
    static void apply(LegacySkinRenderer* skin, bool enabled);
};

}  // namespace woolbane
