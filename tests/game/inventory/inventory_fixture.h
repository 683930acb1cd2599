#pragma once
// Shared set-up of the inventory tests: the wolf's flat world (tests/game/player/wolf_fixture.h) on a
// content root in a temporary folder, holding the player fixture and what the inventory, its wheel and
// the action prompt read, written here so that each is plain to see:
// - the wheel scene, and a look of two cloud frames (16 x 10 units) with icons for classes 2 and 41
//   (8 x 8 pixels after the wheel's crop) and one for class 7 whose image is missing;
// - the prompt's box image and the glyph atlas of the on-screen text tests;
// - item definitions for classes 2 and 41, and a text bank whose list 0 holds the prompt's verbs;
// plus a fresh user folder. The wolf keeps its real companions (inventory, sequencer, prompt) and has
// the pick-up and take-out clips.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/render/image.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/class_registry.h"
#include "game/player/wolf_fixture.h"
#include "game/ui/ui_fixture.h"
#include "game/inventory_classes.h"
#include "player/inventory_component.h"
#include "inventory/original_inventory_wheel.h"
#include "items/game_item.h"
#include "text/game_localization.h"
#include "player/original_item_actions.h"
#include "player/original_action_prompt.h"
#include "text/original_game_font.h"

namespace inventory_test {

using namespace wolf_test;
using woolbane::InventoryComponent;
using woolbane::InventoryRecord;
using woolbane::InventoryState;
using woolbane::GameItem;

inline constexpr int DYNAMITE = 2;
inline constexpr int FAN = 7;
inline constexpr int FLUTE = 41;
inline constexpr int NONE = InventoryState::NONE;

// An image of one colour with a one-pixel frame of another, so that a crop shows.
inline engine::Image framed(int w, int h, uint32_t fill, uint32_t frame) {
    engine::Image image(w, h, fill);
    for (int x = 0; x < w; ++x) image.set_pixel(x, h - 1, frame);
    for (int y = 0; y < h; ++y) image.set_pixel(w - 1, y, frame);
    return image;
}

// The verbs of list 0 of the bank "lvl_01": entry i is "text i" for the ones the prompt reads.
inline nlohmann::json text_bank() {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 60; ++i) list.push_back(i == 39 || i == 41 || i == 42 || i == 45 || i == 54 ? "text " + std::to_string(i) : "");
    return {{"lists", nlohmann::json::array({list})}};
}

inline void write_content(const std::string& root) {
    namespace fs = std::filesystem;
    fs::copy(testing_support::fixture("player"), root, fs::copy_options::recursive);
    auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative) << text;
    };
    auto png = [&](const std::string& relative, const engine::Image& image) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        ASSERT_TRUE(image.save_png(root + "/" + relative));
    };
    write("scenes/ui/InventoryWheel.scene.json", R"({"type": "OriginalInventoryWheel", "name": "InventoryWheel"})");
    png("assets/ui/inventory/cloud_0.png", framed(17, 11, 0xf0f0ffffu, 0xff0000ffu));
    png("assets/ui/inventory/cloud_1.png", framed(17, 11, 0xd0d0ffffu, 0xff0000ffu));
    png("assets/ui/inventory/icon_2.png", framed(9, 9, 0xd02020ffu, 0x00ff00ffu));
    png("assets/ui/inventory/icon_41.png", framed(9, 9, 0x906030ffu, 0x00ff00ffu));
    const nlohmann::json look = {
        {"cloud", {{"frames", {{{"path", "assets/ui/inventory/cloud_0.png"}}, {{"path", "assets/ui/inventory/cloud_1.png"}}}},
                   {"size", {16, 10}}}},
        {"icons", {{"2", {{"path", "assets/ui/inventory/icon_2.png"}}},
                   {"41", {{"path", "assets/ui/inventory/icon_41.png"}}},
                   {"7", {{"path", "assets/ui/inventory/missing.png"}}}}},
    };
    write("assets/ui/inventory/original_ui.json", look.dump());
    png("assets/ui/action_prompt/background.png", framed(32, 8, 0xc0c0c0ffu, 0xffffffffu));
    png("assets/ui/pause/font.png", woolbane::ui_test::glyph_atlas());
    write("assets/items/definitions.json",
          R"({"2": {"slug": "dynamite", "label": "Dinamita"}, "41": {"slug": "flute", "label": "Flauta"}})");
    write("assets/localization/text/lvl_01_es.json", text_bank().dump());
    write("assets/localization/ui.json", "{}");
    write("assets/localization/manifest.json",
          R"({"languages": {"es": {"name": "Español"}}, "fallback": "es",
              "levels": {"lvl_01": {"es": "assets/localization/text/lvl_01_es.json"}}})");
}

class InventoryWorld : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        write_content(content_.path());
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::UserData::set_root_for_tests(user_.path());
        woolbane::GameLocalization::reset_for_tests();
        woolbane::OriginalGameFont::reset_for_tests();
        engine::TextureCache::clear();
        static const bool registered = [] {
            woolbane::register_inventory_classes(engine::ClassRegistry::instance());
            return true;
        }();
        (void)registered;
        add_floor();
        add_wolf(Vec3(0, 0.01f, 0),
                 test_clips(0.3f, {{"pickup_start", 0.5f}, {"pickup_end", 0.6f}, {"item_stow", 0.5f},
                                   {"item_take_out", 0.5f}, {"held_item_idle", 2.0f}, {"held_item_fidget", 2.0f}}),
                 false);
        steps(40);
        ASSERT_TRUE(wolf->can_use_inventory());
        inventory = dynamic_cast<InventoryComponent*>(wolf->companions().inventory());
        ASSERT_NE(inventory, nullptr);
    }
    void TearDown() override {
        tree.set_current_scene(std::make_unique<engine::Node3D>("Empty"));
        tree.run_frames(1);
        woolbane::OriginalGameFont::reset_for_tests();
        woolbane::GameLocalization::reset_for_tests();
        engine::TextureCache::clear();
        engine::UserData::set_root_for_tests("");
    }

    // A plain item of a class lying at a point of the floor (its use does nothing).
    GameItem* place_item(const std::string& id, int class_id, Vec3 at) {
        auto item = std::make_unique<GameItem>("Item_" + id);
        item->set_item_id(id);
        item->set_class_id(class_id);
        auto* placed = static_cast<GameItem*>(scene->add_child(std::move(item)));
        placed->set_global_position(at);
        placed->set_home_position(at);
        return placed;
    }
    // A record of a class, added with its world object and put in hand at once.
    GameItem* give(const std::string& id, int class_id) {
        GameItem* item = place_item(id, class_id, Vec3(20, 0, 20));
        EXPECT_TRUE(inventory->add_item(item->record(), item, true));
        return item;
    }
    // Key presses and releases through the input, a frame each.
    void key(engine::Key k, bool pressed) {
        play(engine::InputScript().key(0, k, pressed));
        steps(1);
    }
    void tap(engine::Key k) {
        key(k, true);
        key(k, false);
    }

    testing_support::TempDir content_;
    testing_support::TempDir user_;
    InventoryComponent* inventory = nullptr;
};

}  // namespace inventory_test
