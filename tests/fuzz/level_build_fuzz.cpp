// Fuzz harness: the level build with the game's own classes. The input replaces one data file of the
// fixture level (picked by a hash of the input); the level is then built headless and run for a
// frame, and the file put back.
#include <filesystem>

#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_tree.h"
#include "fuzz_support.h"
#include "game/register_game_classes.h"
#include "levels/imported_level.h"
#include "text/game_localization.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* FILES[] = {"entities.json", "manifest.json", "solid_boxes.json", "mechanics.json",
                                 "checkpoints.json", "goals.json", "fall_zones.json", "background.json"};
constexpr size_t FILE_COUNT = sizeof(FILES) / sizeof(FILES[0]);

const fs::path& level_data() {
    static const fs::path dir = [] {
        const fs::path root = fs::path(fuzz_support::scratch_dir()) / "content";
        fs::create_directories(root / "assets/levels");
        fs::copy(fs::path(WOOLBANE_FIXTURES_DIR) / "levels/assets", root / "assets", fs::copy_options::recursive);
        if (!engine::ResourceFS::init(root.string())) std::abort();
        engine::UserData::set_root_for_tests(fuzz_support::scratch_dir() + "/user");
        woolbane::register_game_classes(engine::ClassRegistry::instance());
        return root / "assets/levels/lvl_t1/data";
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const fs::path& dir = level_data();
    const size_t index = fuzz_support::pick(data, size, FILE_COUNT);
    const std::string_view content = fuzz_support::as_text(data, size);
    const fs::path file = dir / FILES[index];
    const std::string original = fuzz_support::read_file(file);
    fuzz_support::write_file(file, content);
    woolbane::GameLocalization::reset_for_tests();
    {
        auto root = std::make_unique<woolbane::ImportedLevel>();
        root->asset_directory = "assets/levels/lvl_t1";
        engine::SceneTree tree;
        tree.set_current_scene(std::move(root));
        tree.run_frames(1);
    }
    fuzz_support::write_file(file, original);
    return 0;
}
