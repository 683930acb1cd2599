#pragma once
// Shared set-up of the lure and blower tests: the item tests' flat world with the real wolf, its
// inventory, staged actions and action prompt (items_fixture.h), plus what these items read, written
// here so that each is plain to see:
// - item definitions for classes 3, 7, 39 and 66 (none with a mesh);
// - the lettuce plant (clips "objet", "link", "appear" of 0.5 s; one surface whose lowest vertex lies
//   0.3 m below the model's origin);
// - the range prompt's source (two frames of 9 x 7 pixels) and its three icons (5 x 5 pixels);
// - the perfume's puff list (two pictures), the fan's start and loop sounds (0.5 s each) and the
//   dryer's sound of the level "lvl_02".
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "contracts/fan_target.h"
#include "contracts/sheep_attractor.h"
#include "items/fan_item.h"
#include "items/hair_dryer_item.h"
#include "items/item_rules.h"
#include "items/lettuce_item.h"
#include "items/magnet_item.h"
#include "items/magnetic_item_target.h"
#include "items/original_lettuce_guidance.h"
#include "items/original_perfume_scent.h"
#include "items/perfume_item.h"
#include "items_fixture.h"
#include "player/original_lettuce_prompt.h"

namespace items_test {

using woolbane::FanItem;
using woolbane::HairDryerItem;
using woolbane::ItemRules;
using woolbane::LettuceItem;
using woolbane::MagnetItem;
using woolbane::MagneticItemTarget;
using woolbane::OriginalLettuceGuidance;
using woolbane::OriginalLettucePrompt;
using woolbane::OriginalPerfumeScent;
using woolbane::PerfumeItem;

inline constexpr double STEP = 1.0 / 60.0;
inline constexpr float PLANT_BOTTOM = -0.3f;
inline constexpr const char* PLANT_SCENE = "assets/items/lettuce/plant/worn";

inline void write_lure_content(const std::string& root) {
    namespace fs = std::filesystem;
    auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative) << text;
    };
    auto png = [&](const std::string& relative, int w, int h, uint32_t colour) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        ASSERT_TRUE(engine::Image(w, h, colour).save_png(root + "/" + relative));
    };
    write("assets/items/definitions.json", R"({"3": {"slug": "lettuce", "label": "Lechuga"},
        "7": {"slug": "fan", "label": "Ventilador"}, "39": {"slug": "perfume", "label": "Perfume"},
        "66": {"slug": "magnet", "label": "Iman"}})");
    // The plant: one joint, one triangle reaching 0.3 m below the origin.
    woolbane::ModelRig rig;
    rig.joints.push_back({-1, engine::Vec3(0.0f)});
    for (const char* name : {"objet", "link", "appear"}) rig.animations[name] = clip(0.5);
    woolbane::RigSurface surface;
    surface.verts = {engine::Vec3(0.0f, PLANT_BOTTOM, 0.0f), engine::Vec3(0.1f, 0.2f, 0.0f), engine::Vec3(0.0f, 0.2f, 0.1f)};
    surface.bones = {0, 0, 0};
    rig.surfaces["leaves"] = surface;
    fs::create_directories(root + "/assets/items/lettuce/plant");
    std::ofstream(root + "/assets/items/lettuce/plant/worn_data.json") << woolbane::ModelRig::to_json(rig).dump();
    write("assets/items/lettuce/plant/worn.scene.json",
          nlohmann::json{{"type", "OriginalCinematicActor"}, {"name", "Model"},
                         {"settings", {{"asset_directory", "assets/items/lettuce/plant"}}}}
              .dump());
    write("assets/ui/lettuce_prompt/source.json", R"({"frames": 2})");
    png("assets/ui/lettuce_prompt/frame_0.png", 9, 7, 0xffffffffu);
    png("assets/ui/lettuce_prompt/frame_1.png", 9, 7, 0xe0e0e0ffu);
    png("assets/ui/lettuce_prompt/sheep.png", 5, 5, 0xf0f0f0ffu);
    png("assets/ui/lettuce_prompt/lettuce.png", 5, 5, 0x20c020ffu);
    png("assets/items/flute/target_dulo.png", 5, 5, 0xc08020ffu);
    write("assets/effects/perfume/source.json", R"({"frames": ["assets/effects/perfume/puff_0.png", "assets/effects/perfume/puff_1.png"]})");
    png("assets/effects/perfume/puff_0.png", 8, 8, 0xffc0ffffu);
    png("assets/effects/perfume/puff_1.png", 8, 8, 0xffa0ffffu);
    for (const char* sound : {FanItem::START_SOUND, FanItem::LOOP_SOUND, "assets/levels/lvl_02/audio/283.wav"}) {
        fs::create_directories(fs::path(root + "/" + sound).parent_path());
        fs::copy_file(testing_support::fixture("player") + "/assets/audio/cue_long.wav", root + "/" + sound,
                      fs::copy_options::overwrite_existing);
    }
}

class LureWorld : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        write_lure_content(content_.path());
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::TextureCache::clear();
        wolf->set_skeleton_yaw(0.0f);
        steps(1);
    }

    // An item of a catalogue class lying at a point of the floor, made as the level builds make it.
    template <typename T>
    T* place(int class_id, const std::string& id, Vec3 at, const nlohmann::json& fields = nlohmann::json::object()) {
        std::unique_ptr<GameItem> made = ItemCatalog::create_item(class_id, id);
        made->apply_settings(fields);
        made->set_name(id);
        auto* item = static_cast<T*>(scene->add_child(std::move(made)));
        item->set_global_position(at);
        item->set_home_position(at);
        return item;
    }
    // An item given to the wolf and held.
    template <typename T>
    T* held(T* item) {
        steps(1);
        EXPECT_TRUE(inventory->add_item(item->record(), item, true));
        item->set_owning_inventory(inventory);
        steps(1);
        EXPECT_EQ(item->holder(), wolf);
        return item;
    }
    // A point ahead of the wolf, along where it faces, and to its right.
    Vec3 ahead(float forward, float up = 0.0f, float right = 0.0f) const {
        Vec3 f = wolf->item_facing();
        f.y = 0.0f;
        f = glm::normalize(f);
        const Vec3 r(-f.z, 0.0f, f.x);
        return wolf->global_position() + f * forward + Vec3(0, up, 0) + r * right;
    }
};

}  // namespace items_test
