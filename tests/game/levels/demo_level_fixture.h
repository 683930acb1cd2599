#pragma once
// DemoLevelWorld: a demo level loaded from the bundled content with every real game class, played
// through its entry (the intro and the welcome) until the wolf has the controls. A test's SetUp calls
// enter("scenes/levels/LevelNN") under ASSERT_NO_FATAL_FAILURE, then finds what it drives.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/app/platform_modules.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "flow/entry_controller.h"
#include "game/register_game_classes.h"
#include "levels/imported_level.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace demo_test {

class DemoLevelWorld : public ::testing::Test {
protected:
    static constexpr int ENTRY_FRAME_LIMIT = 900;

    void enter(const char* scene_path) {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
        engine::UserData::set_root_for_tests(user_.path());
        woolbane::GameLocalization::reset_for_tests();
        engine::Rng::set_global_seed(engine::Rng::DEFAULT_SEED);
        engine::ClassRegistry& classes = engine::ClassRegistry::instance();
        engine::register_module_classes(classes);
        woolbane::register_game_classes(classes);
        auto scene = engine::SceneLoader::load(scene_path, &classes);
        ASSERT_NE(scene, nullptr);
        level_ = dynamic_cast<woolbane::ImportedLevel*>(scene.get());
        ASSERT_NE(level_, nullptr);
        tree_.set_fixed_step(true);
        tree_.set_current_scene(std::move(scene));
        ASSERT_FALSE(level_->build_failed()) << level_->build_error();
        wolf_ = level_->get_node_as<woolbane::TovikController>("Player");
        ASSERT_NE(wolf_, nullptr);
        for (int i = 0; i < ENTRY_FRAME_LIMIT && !entry_done(); ++i) tree_.run_frames(1);
        ASSERT_TRUE(entry_done());
    }
    void TearDown() override {
        woolbane::GameLocalization::reset_for_tests();
        engine::UserData::set_root_for_tests("");
    }
    bool entry_done() const {
        const auto* entry = level_->get_node_as<woolbane::EntryController>(woolbane::EntryController::NODE_NAME);
        return entry && entry->stage() == woolbane::EntryController::Stage::DONE;
    }
    // The level's object of type T built for entity `res`, or nullptr.
    template <typename T>
    T* by_resource(int64_t res) const {
        for (const auto& child : level_->children()) {
            const engine::Variant* meta = child->get_meta("original_resource");
            if (meta && engine::variant_int(*meta) == res)
                if (auto* found = dynamic_cast<T*>(child.get())) return found;
        }
        return nullptr;
    }

    testing_support::TempDir user_;
    engine::SceneTree tree_;
    woolbane::ImportedLevel* level_ = nullptr;
    woolbane::TovikController* wolf_ = nullptr;
};

}  // namespace demo_test
