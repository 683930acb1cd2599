// A damaged autosave at start-up, as a returning player meets it: the progress comes from the
// backup, the damaged file is kept aside, and the player is told once, on screen and in the saved
// language, whether the backup was used or nothing could be recovered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/scene_tree.h"
#include "game/singleton_bridge.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "save/slot_file.h"
#include "shell/save_damage_notice.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

using nlohmann::json;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveDamageNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
        engine::UserData::set_root_for_tests(user_.path());
        forget();
        std::filesystem::create_directories(user_.file("saves"));
        std::ofstream(user_.file("language.cfg")) << "[language]\nlocale=\"en\"\n";
        tree_.set_fixed_step(true);
    }
    void TearDown() override {
        forget();
        engine::UserData::set_root_for_tests("");
        engine::ResourceFS::shutdown();
    }
    static void forget() {
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
        GameLocalization::reset_for_tests();
    }
    void put(const std::string& relative, const std::string& text) {
        std::ofstream(user_.file(relative), std::ios::binary | std::ios::trunc) << text;
    }
    SaveDamageNotice* start() {
        SaveFiles::load_saved_progress();
        auto* notice = dynamic_cast<SaveDamageNotice*>(tree_.add_singleton(SingletonBridge::create(SaveDamageNotice::NODE_NAME)));
        tree_.run_frames(1);
        return notice;
    }

    testing_support::TempDir user_;
    engine::SceneTree tree_;
};

TEST_F(SaveDamageNoticeTest, ADamagedAutosaveWithAGoodBackupLoadsTheBackupAndSaysSoOnce) {
    const std::string record = read_file(testing_support::fixture("save/records/studio.json"));
    const std::string good = SlotFile::wrap(json::parse(record).dump());
    put("saves/autosave.json", "{\"payload\": \"cut off by a crash");
    put("saves/autosave.json.bak", good);

    SaveDamageNotice* notice = start();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(OriginalProgress::is_completed("lvl_01"));   // from the backup
    EXPECT_EQ(read_file(user_.file("saves/autosave.json.damaged")), "{\"payload\": \"cut off by a crash");
    EXPECT_TRUE(notice->visible());
    EXPECT_EQ(notice->text(), "A saved game was damaged:\nits backup copy was loaded.");

    // Shown for a while, then gone; reading the slot again in the same run tells nothing new.
    tree_.run_frames(int(SaveDamageNotice::SHOW_SECONDS * 60) + 2);
    EXPECT_FALSE(notice->visible());
    EXPECT_FALSE(SaveFiles::read_slot(SaveFiles::AUTO_SLOT).empty());
    tree_.run_frames(1);
    EXPECT_FALSE(notice->visible());

    // The next save keeps the good backup.
    ASSERT_EQ(SaveFiles::save_level_completion(nullptr), SaveError::OK);
    EXPECT_EQ(read_file(user_.file("saves/autosave.json.bak")), good);
}

TEST_F(SaveDamageNoticeTest, ADamagedAutosaveWithoutABackupSaysNothingCouldBeRecovered) {
    put("saves/autosave.json", "not a save");
    SaveDamageNotice* notice = start();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(OriginalProgress::extracted_sheep_count(), 0);
    EXPECT_TRUE(notice->visible());
    EXPECT_EQ(notice->text(), "A saved game was damaged\nand could not be recovered.");
}

}  // namespace
}  // namespace woolbane
