#pragma once
// Shared set-up of the tests of the tools that drive the wolf (flute, rocket, umbrella): the lure
// tests' flat world with the real wolf and its inventory (lures_fixture.h), plus what these tools
// read, written here so that each is plain to see:
// - the flute's rules (radius 3 m, two note pictures of 8 x 8 pixels, the tune) and its model
//   ("objet", "link");
// - the rocket's model ("stand", "rocket0", "rocket2", "rocket3", and "crash1" of 0.5 s) and its three
//   sounds;
// - the umbrella's model (the "umbrelN" clips besides "objet" and "link");
// - the wolf's clips of these tools: "flute_idle", "flute_walk", "rocket_mount" (0.5 s),
//   "rocket_ignite", "rocket_ride", and "umbrella_N" (opening 2/6 and closing 4/7 of 0.25 s, the
//   crouch 10 of 0.2 s, the others 1.0 s);
// - the bull's model, for the real bull that hears the flute.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "contracts/flute_listener.h"
#include "contracts/loud_noise_receiver.h"
#include "items/flute_item.h"
#include "items/rocket_item.h"
#include "items/umbrella_item.h"
#include "lures_fixture.h"
#include "player/tovik_clip_player.h"

namespace items_test {

using woolbane::FluteItem;
using woolbane::FluteListener;
using woolbane::RocketItem;
using woolbane::UmbrellaItem;

inline constexpr double UMBRELLA_TURN_CLIP = 0.25;
inline constexpr double UMBRELLA_CROUCH_CLIP = 0.2;
inline constexpr double ROCKET_MOUNT_CLIP = 0.5;
inline constexpr double ROCKET_CRASH_CLIP = 0.5;

inline void write_tool_content(const std::string& root) {
    namespace fs = std::filesystem;
    auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative) << text;
    };
    auto sound = [&](const std::string& relative) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        fs::copy_file(testing_support::fixture("player") + "/assets/audio/cue_long.wav", root + "/" + relative,
                      fs::copy_options::overwrite_existing);
    };
    write(FluteItem::RULES_PATH,
          R"({"dulo_radius": 3.0, "notes": {"frames": ["assets/items/flute/note_0.png", "assets/items/flute/note_1.png"]}})");
    for (const char* note : {"assets/items/flute/note_0.png", "assets/items/flute/note_1.png"})
        ASSERT_TRUE(engine::Image(8, 8, 0x202020ffu).save_png(root + "/" + note));
    sound(FluteItem::DEFAULT_SOUND);
    write_model(root, "assets/items/flute", {{"objet", clip(1.0)}, {"link", clip(1.0)}});
    write_model(root, "assets/items/rocket",
                {{"stand", clip(1.0)}, {"rocket0", clip(0.5)}, {"rocket2", clip(0.5)}, {"rocket3", clip(1.0)},
                 {"crash1", clip(ROCKET_CRASH_CLIP)}});
    for (const char* s : {RocketItem::START_SOUND, RocketItem::LOOP_SOUND, RocketItem::CRASH_SOUND}) sound(s);
    std::vector<std::pair<std::string, woolbane::RigClip>> umbrella = {{"objet", clip(1.0)}, {"link", clip(1.0)}};
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) umbrella.emplace_back(UmbrellaItem::model_clip(n), clip(1.0));
    write_model(root, "assets/items/umbrella", umbrella);
    fs::copy(testing_support::fixture("actors") + "/assets/models/bull", root + "/assets/models/bull",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A guard not built yet that counts the tune it hears.
class FakeFluteGuard : public Node3D, public FluteListener {
public:
    explicit FakeFluteGuard(std::string name) : Node3D(std::move(name)) { add_to_group(FluteListener::GROUP); }
    void on_flute(const Vec3& origin, const nlohmann::json& z, const nlohmann::json& h) override {
        ++calls;
        from = origin;
        zones = z;
        hypnosis = h;
    }
    int calls = 0;
    Vec3 from{0.0f};
    nlohmann::json zones, hypnosis;
};

class ToolWorld : public LureWorld {
protected:
    void SetUp() override {
        LureWorld::SetUp();
        write_tool_content(content_.path());
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::TextureCache::clear();
        // The wolf's clips of the tools, besides the inventory's.
        std::vector<std::pair<std::string, float>> extra = {
            {"pickup_start", 0.5f}, {"pickup_end", 0.6f}, {"item_stow", 0.5f}, {"item_take_out", 0.5f},
            {"held_item_idle", 2.0f}, {"held_item_fidget", 2.0f}, {"flute_idle", 1.0f}, {"flute_walk", 1.0f},
            {"rocket_idle", 1.0f}, {"rocket_mount", float(ROCKET_MOUNT_CLIP)}, {"rocket_ignite", 0.5f},
            {"rocket_ride", 1.0f}};
        for (int n : {2, 6, 4, 7}) extra.emplace_back(UmbrellaItem::wolf_clip(n), float(UMBRELLA_TURN_CLIP));
        extra.emplace_back(UmbrellaItem::wolf_clip(10), float(UMBRELLA_CROUCH_CLIP));
        for (int n : {3, 5, 8, 9, 11}) extra.emplace_back(UmbrellaItem::wolf_clip(n), 1.0f);
        auto* player = dynamic_cast<woolbane::TovikClipPlayer*>(wolf->find_child("AnimationPlayer"));
        ASSERT_NE(player, nullptr);
        player->bind(test_clips(0.3f, extra), nullptr);
        steps(1);
    }

    template <typename T>
    T* tool(int class_id, const std::string& id, Vec3 at, const nlohmann::json& fields = nlohmann::json::object()) {
        auto made = std::make_unique<T>(id);
        made->set_item_id(id);
        made->set_class_id(class_id);
        made->apply_settings(fields);
        auto* item = static_cast<T*>(scene->add_child(std::move(made)));
        item->set_global_position(at);
        item->set_home_position(at);
        return item;
    }
    FluteItem* flute(const nlohmann::json& fields = nlohmann::json::object()) {
        return tool<FluteItem>(FluteItem::CLASS_ID, "flute", Vec3(20, 0, 20), fields);
    }
    UmbrellaItem* umbrella() {
        return tool<UmbrellaItem>(UmbrellaItem::CLASS_ID, "umbrella", Vec3(-20, 0, 20),
                                  {{"original_scene", "assets/items/umbrella/worn"}});
    }
    RocketItem* rocket(const nlohmann::json& fields = nlohmann::json::object()) {
        return tool<RocketItem>(RocketItem::CLASS_ID, "rocket", Vec3(20, 0, -20), fields);
    }
    FakeFluteGuard* guard_at(Vec3 at) {
        auto* guard = scene->add_new_child<FakeFluteGuard>("Guard");
        guard->set_global_position(at);
        return guard;
    }
    // Presses an action for one physics step.
    void press(const char* action) {
        play(engine::InputScript().press(0, action).release(1, action));
    }
};

}  // namespace items_test
