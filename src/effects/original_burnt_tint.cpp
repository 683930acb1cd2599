// The burnt tint: black at full amount on every material copy of a skin.
#include "effects/original_burnt_tint.h"

#include "models/legacy_skin_renderer.h"

namespace woolbane {

void OriginalBurntTint::apply(LegacySkinRenderer* skin, bool enabled) {
    if (!skin) return;
    for (const auto& material : skin->materials) {
        if (!material) continue;
        material->set_shader_parameter(COLOR_PARAMETER, engine::Vec3(0.0f));
        material->set_shader_parameter(AMOUNT_PARAMETER, enabled ? 1.0f : 0.0f);
    }
}

}  // namespace woolbane
