// Fuzz harness: scene descriptions, validated and instanced with the game's own classes.
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "fuzz_support.h"
#include "game/register_game_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    // The static's initialiser runs once per process, so the game classes are registered on the
    // first input and later inputs reuse the same registry.
    static engine::ClassRegistry& registry = [] () -> engine::ClassRegistry& {
        engine::ClassRegistry& r = engine::ClassRegistry::instance();
        woolbane::register_game_classes(r);
        return r;
    }();
    // The result is dropped: a description that fails to load is as acceptable as one that loads.
    auto scene = engine::SceneLoader::load_text(std::string(fuzz_support::as_text(data, size)), "fuzz.scene.json", &registry);
    (void)scene;
    return 0;
}
