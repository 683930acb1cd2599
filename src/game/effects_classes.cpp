// Registration of the effects: scene descriptions name them by class, and the level root makes its
// "TextureScroll" through the level object registry.
#include "game/effects_classes.h"

#include "audio/original_character_audio.h"
#include "effects/original_dizzy_effect.h"
#include "effects/original_restart_fade.h"
#include "effects/original_sprite_emitter.h"
#include "levels/original_texture_scroll.h"
#include "effects/tovik_run_dust.h"
#include "engine/scene/class_registry.h"
#include "data/level_object_registry.h"

namespace woolbane {

void register_effects_classes(engine::ClassRegistry& registry) {
    registry.register_type<OriginalCharacterAudio>(OriginalCharacterAudio::TYPE_NAME);
    registry.register_type<OriginalDizzyEffect>(OriginalDizzyEffect::TYPE_NAME);
    registry.register_type<OriginalRestartFade>(OriginalRestartFade::TYPE_NAME);
    registry.register_type<OriginalSpriteEmitter>(OriginalSpriteEmitter::TYPE_NAME);
    registry.register_type<OriginalTextureScroll>(OriginalTextureScroll::TYPE_NAME);
    registry.register_type<TovikRunDust>(TovikRunDust::TYPE_NAME);
    LevelObjectRegistry::register_object(LevelObjectRegistry::TEXTURE_SCROLL, [](LevelRoot&) {
        return std::make_unique<OriginalTextureScroll>();
    });
}

}  // namespace woolbane
