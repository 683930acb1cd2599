#pragma once
// Shared set-up of the costume and bush tests: the item tests' world with the real wolf, plus the
// models they wear, written here so that each is plain to see:
// - the sheep costume "assets/items/sheep_costume": a rig of three joints (a root and two children),
//   a mesh with a triangle on each joint and the clips idle, walk, jump, fall, sneak, action (0.5 s)
//   and dulo_carried; the ghost costume "assets/items/ghost_costume" the same without sneak;
// - the puff "assets/effects/censored" with appear (0.85 s) and dappear (0.35 s);
// - the bush's world model (stand1 1 s, jump6 0.5 s, out6 1.2 s) and its disguise (head1 0.5 s,
//   stand1, walk1, walk2, jump1, fall1).
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "contracts/costume_model.h"
#include "engine/render/clip_library.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "engine/render/shader_material.h"
#include "items/costume_change_puff.h"
#include "items/costume_visual.h"
#include "items/ghost_costume_item.h"
#include "items/sheep_costume_item.h"
#include "items_fixture.h"

namespace items_test {

using woolbane::CostumeChangePuff;
using woolbane::CostumeVisual;
using woolbane::GhostCostumeItem;
using woolbane::SheepCostumeItem;

inline constexpr double ACTION_LENGTH = 0.5;
inline constexpr double RISE_LENGTH = 0.5;
inline constexpr double OUT_LENGTH = 1.2;

// A costume folder: its rig (one joint per parent given), a mesh with a triangle on each joint, its
// clips and its scene, whose root is a CostumeVisual.
inline void write_costume(const std::string& root, const std::string& folder, const std::vector<int>& parents,
                          const std::vector<std::pair<std::string, float>>& clips) {
    namespace fs = std::filesystem;
    fs::create_directories(root + "/" + folder);
    woolbane::ModelRig rig;
    for (size_t i = 0; i < parents.size(); ++i) rig.joints.push_back({parents[i], engine::Vec3(0.0f, i == 0 ? 0.4f : 0.2f, 0.0f)});
    engine::ClipLibrary library;
    for (const auto& [name, length] : clips) {
        rig.animations[name] = clip(length);
        engine::Clip c;
        c.name = name;
        c.duration = length;
        library.add_clip(std::move(c));
    }
    std::ofstream(root + "/" + folder + "/worn_data.json") << woolbane::ModelRig::to_json(rig).dump();
    engine::MeshBuilder builder;
    for (size_t j = 0; j < parents.size(); ++j) {
        builder.set_joint(int(j));
        builder.add_vertex({0, float(j), 0});
        builder.add_vertex({0.1f, float(j), 0});
        builder.add_vertex({0, float(j) + 0.1f, 0});
    }
    ASSERT_TRUE(engine::MeshFile::save(*builder.build(engine::ShaderMaterial::create("shaders/retro_opaque"), "mat_page_-1"),
                                       root + "/" + folder + "/worn.wmesh"));
    ASSERT_TRUE(library.save(root + "/" + folder + "/animations.wclips"));
    std::ofstream(root + "/" + folder + "/worn.scene.json")
        << nlohmann::json{{"type", "CostumeVisual"}, {"name", "Costume"}, {"settings", {{"asset_directory", folder}}}}.dump();
}

inline std::vector<std::pair<std::string, float>> costume_clips(bool with_sneak) {
    std::vector<std::pair<std::string, float>> clips = {{"idle", 2.0f}, {"walk", 1.0f}, {"jump", 0.5f}, {"fall", 0.5f},
                                                        {"action", float(ACTION_LENGTH)}, {"dulo_carried", 1.0f}};
    if (with_sneak) clips.emplace_back("sneak", 1.0f);
    return clips;
}

inline void write_costume_content(const std::string& root) {
    write_costume(root, "assets/items/sheep_costume", {-1, 0, 1}, costume_clips(true));
    write_costume(root, "assets/items/ghost_costume", {-1, 0, 1}, costume_clips(false));
    write_model(root, "assets/effects/censored", {{"appear", clip(0.85)}, {"dappear", clip(0.35)}});
    write_model(root, "assets/items/bush_world", {{"stand1", clip(1.0)}, {"jump6", clip(0.5)}, {"out6", clip(OUT_LENGTH)}});
    write_model(root, "assets/items/bush_disguise",
                {{"head1", clip(RISE_LENGTH)}, {"stand1", clip(1.0)}, {"walk1", clip(1.0)}, {"walk2", clip(0.8)},
                 {"jump1", clip(0.5)}, {"fall1", clip(0.5)}});
}

class CostumeWorld : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        write_costume_content(content_.path());
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
    }

    // A costume of the class lying far off, its record given to the inventory (put on at once when
    // `equip` is true, which plays the puff when the wolf is free).
    template <typename Costume>
    Costume* give_costume(const std::string& id, bool equip) {
        std::unique_ptr<GameItem> made = ItemCatalog::create_item(Costume::CLASS_ID, id);
        auto* costume = static_cast<Costume*>(made.get());
        costume->set_name("Costume_" + id);
        scene->add_child(std::move(made));
        costume->set_global_position(Vec3(20, 0, 20));
        costume->set_home_position(Vec3(20, 0, 20));
        EXPECT_TRUE(inventory->add_item(costume->record(), costume, equip));
        costume->set_owning_inventory(inventory);
        return costume;
    }
    CostumeChangePuff* puff() const {
        for (const auto& child : wolf->children())
            if (auto* p = dynamic_cast<CostumeChangePuff*>(child.get())) return p;
        return nullptr;
    }
    CostumeVisual* costume_model() const { return dynamic_cast<CostumeVisual*>(wolf->costume_model()); }
    woolbane::WolfActions* actions() const { return wolf->companions().item_actions(); }
    static int frames(double seconds) { return int(std::lround(seconds * 60.0)); }
};

}  // namespace items_test
