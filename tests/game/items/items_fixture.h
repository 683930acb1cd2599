#pragma once
// Shared set-up of the item tests: the inventory tests' flat world with the real wolf, its inventory
// and its staged actions (tests/game/inventory/inventory_fixture.h), plus what the items read, written
// here so that each is plain to see:
// - item definitions for classes 2 (with a mesh whose lowest point is 0.25 m below its origin), 3, 39
//   and 41; none for 7;
// - level 01's effects (three "fuse" spark pictures) and mechanics (sounds 98, the fuse, and 7, the
//   bang; "fuse_sound" 98);
// - the stick's model (clips "objet", "link", "stand1"), the explosion's (clip "boom", 1.0 s, with
//   the bang's cue at 0.1 s) and a heap of rocks (clips "stand1" and "boom01", 0.5 s).
// The wolf also has the throw's clips.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/inventory/inventory_fixture.h"
#include "game/cinematics_classes.h"
#include "game/item_classes.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "models/model_rig.h"
#include "items/dynamite_item.h"
#include "items/game_item.h"
#include "items/item_catalog.h"
#include "items/moving_support.h"
#include "items/original_breakable_rocks.h"

namespace items_test {

using namespace inventory_test;
using woolbane::DynamiteItem;
using woolbane::GameItem;
using woolbane::ItemCatalog;
using woolbane::MovingSupport;
using woolbane::OriginalBreakableRocks;

inline constexpr int LETTUCE = 3;
inline constexpr const char* BANG = "assets/audio/bang.wav";
inline constexpr const char* HISS = "assets/audio/hiss.wav";
inline constexpr float MESH_BOTTOM = -0.25f;
inline constexpr double BOOM_LENGTH = 1.0;
inline constexpr double CRUMBLE_LENGTH = 0.5;

// A rigged model of one joint with clips of the given lengths and cues.
inline void write_model(const std::string& root, const std::string& folder,
                        const std::vector<std::pair<std::string, woolbane::RigClip>>& clips) {
    woolbane::ModelRig rig;
    rig.joints.push_back({-1, engine::Vec3(0.0f)});
    for (const auto& [name, clip] : clips) rig.animations[name] = clip;
    std::filesystem::create_directories(root + "/" + folder);
    std::ofstream(root + "/" + folder + "/worn_data.json") << woolbane::ModelRig::to_json(rig).dump();
    std::ofstream(root + "/" + folder + "/worn.scene.json")
        << nlohmann::json{{"type", "OriginalCinematicActor"}, {"name", "Model"}, {"settings", {{"asset_directory", folder}}}}.dump();
}

inline woolbane::RigClip clip(double duration, std::vector<woolbane::SoundCue> cues = {}) {
    woolbane::RigClip c;
    c.duration = duration;
    c.sound_cues = std::move(cues);
    return c;
}

inline void write_item_content(const std::string& root) {
    namespace fs = std::filesystem;
    auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative) << text;
    };
    // A box mesh 0.5 m high around its origin.
    engine::MeshBuilder box;
    box.add_box(engine::Vec3(0.0f), engine::Vec3(0.2f, 0.5f, 0.4f));
    fs::create_directories(root + "/assets/items/dynamite");
    ASSERT_TRUE(engine::MeshFile::save(*box.build(nullptr, "stick"), root + "/assets/items/dynamite/stick.wmesh"));
    write("assets/items/definitions.json", R"({"2": {"slug": "dynamite", "label": "Dinamita", "mesh": "assets/items/dynamite/stick"},
        "3": {"slug": "lettuce", "label": "Lechuga"}, "39": {"slug": "perfume", "label": "Perfume"},
        "41": {"slug": "flute", "label": "Flauta"}})");
    write("assets/levels/lvl_01/data/effects.json",
          R"({"sheets": {"fuse": ["assets/effects/fuse/0", "assets/effects/fuse/1", "assets/effects/fuse/2"]}})");
    write("assets/levels/lvl_01/data/mechanics.json",
          nlohmann::json{{"sounds", {{"98", HISS}, {"7", BANG}}}, {"fuse_sound", 98}}.dump());
    for (const char* sound : {BANG, HISS})
        fs::copy_file(testing_support::fixture("player") + "/assets/audio/cue_long.wav", root + "/" + sound,
                      fs::copy_options::overwrite_existing);
    for (int i = 0; i < 3; ++i) {
        fs::create_directories(root + "/assets/effects/fuse");
        ASSERT_TRUE(engine::Image(4, 4, 0xffd040ffu).save_png(root + "/assets/effects/fuse/" + std::to_string(i) + ".png"));
    }
    write_model(root, "assets/items/dynamite", {{"objet", clip(1.0)}, {"link", clip(1.0)}, {"stand1", clip(1.0)}});
    write_model(root, "assets/items/dynamite/explosion", {{"boom", clip(BOOM_LENGTH, {{0.1, 7}})}});
    write_model(root, "assets/levels/lvl_01/models/34", {{"stand1", clip(1.0)}, {"boom01", clip(CRUMBLE_LENGTH)}});
}

class ItemWorld : public InventoryWorld {
protected:
    void SetUp() override {
        InventoryWorld::SetUp();
        write_item_content(content_.path());
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        static const bool registered = [] {
            woolbane::register_cinematics_classes(engine::ClassRegistry::instance());
            woolbane::register_item_classes(engine::ClassRegistry::instance());
            return true;
        }();
        (void)registered;
    }

    // A stick lying at a point of the floor, made as the level builds make it.
    DynamiteItem* place_dynamite(const std::string& id, Vec3 at, double fuse_seconds = 1.5) {
        std::unique_ptr<GameItem> made = ItemCatalog::create_item(DynamiteItem::CLASS_ID, id);
        auto* stick = static_cast<DynamiteItem*>(made.get());
        stick->fuse_seconds = fuse_seconds;
        stick->set_name("Dynamite_" + id);
        scene->add_child(std::move(made));
        stick->set_global_position(at);
        stick->set_home_position(at);
        return stick;
    }
    // A heap whose solid record is one 2 m box standing on its origin, or none.
    OriginalBreakableRocks* place_rocks(Vec3 at, bool with_record = true) {
        auto rocks = std::make_unique<OriginalBreakableRocks>("Rocks_300");
        if (with_record)
            rocks->definition = {{"class_name", "Rocks"}, {"res", 300}, {"position", {500, 0, 500}},
                                 {"boxes", nlohmann::json::array({{{"min", {-100, -200, -100}}, {"max", {100, 0, 100}}}})}};
        rocks->set_position(at);
        return static_cast<OriginalBreakableRocks*>(scene->add_child(std::move(rocks)));
    }
};

}  // namespace items_test
