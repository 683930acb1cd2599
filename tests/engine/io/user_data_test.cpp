// Per-user data folder: where it is, confinement, size caps, and crash-safe writes under failure.
#include "engine/io/user_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "support/fifo.h"
#include "support/test_paths.h"

namespace {

using engine::CrashSafeFile;
using engine::UserData;

// Reads through the standard library, so that checks of what is on disk do not depend on UserData.
// A file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets (or unsets, with nullptr) an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid once the environment changes.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        // Puts the variable back as it was; one that did not exist is removed and not set to an
        // empty string.
        if (old_) setenv(name_.c_str(), old_->c_str(), 1); else unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // Empty when the variable was not set at all, which differs from being set to "".
    std::optional<std::string> old_;
};

class UserDataTest : public ::testing::Test {
protected:
    // temp_ is the user root as well, so temp_.file("x") and the relative name "x" mean the same
    // file in the tests below.
    void SetUp() override { UserData::set_root_for_tests(temp_.path()); }
    void TearDown() override { UserData::set_root_for_tests(""); }
    testing_support::TempDir temp_;
};

// Uses no fixture, because the root that UserDataTest sets would win over the environment
// variables examined here.
TEST(UserDataRoot, FollowsOverrideThenXdgThenHome) {
    testing_support::TempDir temp;
    UserData::set_root_for_tests("");
    {
        // Both variables are set, so the result shows which one wins. Each block ends by restoring
        // them before the next case begins.
        ScopedEnv user("WOOLBANE_USER_DIR", (temp.path() + "/override").c_str());
        ScopedEnv xdg("XDG_DATA_HOME", (temp.path() + "/xdg").c_str());
        EXPECT_EQ(UserData::root(), temp.path() + "/override");
        EXPECT_TRUE(std::filesystem::is_directory(temp.path() + "/override"));   // created on demand
    }
    {
        ScopedEnv user("WOOLBANE_USER_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", (temp.path() + "/xdg").c_str());
        // The XDG folder is shared between programs, so "woolbane" is added to it; the override
        // above is used just as given.
        EXPECT_EQ(UserData::root(), temp.path() + "/xdg/woolbane");
    }
    {
        // Both are removed explicitly, since the environment that runs the tests may define either
        // of them.
        ScopedEnv user("WOOLBANE_USER_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", (temp.path() + "/home").c_str());
        EXPECT_EQ(UserData::root(), temp.path() + "/home/.local/share/woolbane");
    }
    UserData::set_root_for_tests(temp.path() + "/tests");
    EXPECT_EQ(UserData::root(), temp.path() + "/tests");
    UserData::set_root_for_tests("");
}

TEST_F(UserDataTest, ConfinesRelativePaths) {
    EXPECT_EQ(UserData::absolute("saves/slot_0.json"), std::optional<std::string>(temp_.path() + "/saves/slot_0.json"));
    // An empty path names the root itself, with no slash at the end.
    EXPECT_EQ(UserData::absolute(""), std::optional<std::string>(temp_.path()));
    engine::LogCapture log;
    // Covers a step to the parent, an absolute path, a path that goes down one folder and up two,
    // and a backslash. Reads and writes share the rule, so both calls are tried on each.
    for (const char* bad : {"../outside.txt", "/etc/passwd", "saves/../../x", "a\\b"}) {
        EXPECT_FALSE(UserData::absolute(bad)) << bad;
        EXPECT_FALSE(UserData::write_text_atomic(bad, "x")) << bad;
    }
    // The refusal has to come before any file is made: "../outside.txt" would have landed beside
    // the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(temp_.path()).parent_path() / "outside.txt"));
}

TEST_F(UserDataTest, FileOperations) {
    ASSERT_TRUE(UserData::write_text_atomic("saves/a.json", "hello"));   // creates "saves"
    EXPECT_EQ(UserData::read_text("saves/a.json"), std::optional<std::string>("hello"));
    EXPECT_EQ(UserData::file_size("saves/a.json"), std::optional<uint64_t>(5));
    ASSERT_TRUE(UserData::write_text_atomic("saves/b.json", "old b"));
    ASSERT_TRUE(UserData::rename("saves/a.json", "saves/b.json"));     // replaces the target
    EXPECT_EQ(UserData::read_text("saves/b.json"), std::optional<std::string>("hello"));
    // Names come back relative to the listed folder. The single entry also shows that the rename
    // left no "a.json" and the writes no temporary file.
    EXPECT_EQ(UserData::list("saves"), std::vector<std::string>{"b.json"});
    EXPECT_TRUE(UserData::make_dirs("x/y/z"));
    EXPECT_TRUE(UserData::sync_dir("x/y"));
    EXPECT_TRUE(UserData::remove("saves/b.json"));
    EXPECT_TRUE(UserData::remove("saves/b.json"));   // already gone counts as removed
    EXPECT_FALSE(UserData::exists("saves/b.json"));
    EXPECT_FALSE(UserData::read_text("saves/b.json"));
    EXPECT_FALSE(UserData::file_size("saves/b.json"));
    EXPECT_TRUE(UserData::list("nowhere").empty());
    // Unlike remove, a rename whose source is missing is a failure.
    EXPECT_FALSE(UserData::rename("missing.json", "other.json"));
}

TEST_F(UserDataTest, ReadTextRefusesFilesOverTheCap) {
    ASSERT_TRUE(UserData::write_text_atomic("big.txt", std::string(100, 'x')));
    // The cap is inclusive: 100 bytes pass with a cap of 100. With 99 the read gives nothing at
    // all, not the first 99 bytes.
    EXPECT_TRUE(UserData::read_text("big.txt", 100));
    engine::LogCapture log;
    EXPECT_FALSE(UserData::read_text("big.txt", 99));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "big.txt"));
}

TEST_F(UserDataTest, FailedWritesNeverReplaceTheGoodFile) {
    const std::string path = temp_.file("settings.cfg");
    // Without this first good write, the checks below could not tell a kept file from one that was
    // never there.
    ASSERT_TRUE(CrashSafeFile::write(path, "good content"));

    struct Case { const char* name; CrashSafeFile::TestFault fault; };
    const Case cases[] = {
        {"write stops after 3 bytes", CrashSafeFile::TestFault::write_stops_after(3)},
        {"write stops before any byte", CrashSafeFile::TestFault::write_stops_after(0)},
        {"fsync fails", CrashSafeFile::TestFault::fsync_fails()},
        {"final rename fails", CrashSafeFile::TestFault::final_move_fails()},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        {
            // The fault stays armed for the whole block, so it hits both writes; it ends with the
            // block and leaves the next case unaffected.
            CrashSafeFile::ScopedTestFault fault(c.fault);
            EXPECT_FALSE(CrashSafeFile::write(path, "new content that is longer")) << c.name;
            // The UserData call ends in the same crash-safe write, so it must report the failure
            // too and not hide it.
            EXPECT_FALSE(UserData::write_text_atomic("settings.cfg", "new content that is longer")) << c.name;
        }
        EXPECT_EQ(slurp(path), "good content") << c.name;
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "settings.cfg")) << c.name;
    }

    // An interrupted write leaves a partial ".tmp", as a crash would; the next write just replaces it.
    {
        CrashSafeFile::ScopedTestFault fault(CrashSafeFile::TestFault::write_stops_after(3));
        EXPECT_FALSE(CrashSafeFile::write(path, "new content"));
    }
    // The fault let 3 bytes of "new content" through, which leaves "new".
    EXPECT_EQ(slurp(path + ".tmp"), "new");
    EXPECT_EQ(slurp(path), "good content");
    ASSERT_TRUE(CrashSafeFile::write(path, "newer content"));
    EXPECT_EQ(slurp(path), "newer content");
    // The temporary is moved over the target and not copied, so a complete write leaves none
    // behind.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// The save slot's own sequence: temp file, old file to ".bak", temp over the slot.
TEST_F(UserDataTest, TempAndCommitHalvesWithAFailedFinalMove) {
    const std::string slot = temp_.file("slot_2.json");
    ASSERT_TRUE(CrashSafeFile::write(slot, "old slot"));
    // write_temp fills "slot_2.json.tmp" only; the slot keeps its old content until commit_temp.
    ASSERT_TRUE(CrashSafeFile::write_temp(slot, "new slot"));
    EXPECT_EQ(slurp(slot + ".tmp"), "new slot");
    // From here until the commit no file exists under the slot's own name, and the old content
    // lives only in ".bak".
    ASSERT_TRUE(CrashSafeFile::rename(slot, slot + ".bak"));
    {
        CrashSafeFile::ScopedTestFault fault(CrashSafeFile::TestFault::final_move_fails());
        EXPECT_FALSE(CrashSafeFile::commit_temp(slot));
        // Restoring the backup is what a caller must be able to do after a failed commit, so the
        // fault may not reach this rename.
        EXPECT_TRUE(UserData::rename("slot_2.json.bak", "slot_2.json"));   // other renames still work
    }
    EXPECT_EQ(slurp(slot), "old slot");
    // The failed commit left the temporary in place, so a second attempt can still finish with the
    // new content.
    EXPECT_TRUE(CrashSafeFile::commit_temp(slot));
    EXPECT_EQ(slurp(slot), "new slot");
}

}  // namespace

namespace {

// Something that is no plain file where a crash-safe write puts its temporary: a FIFO (whose open
// for writing would wait for a reader for ever) or a link to a file elsewhere (which the write would
// overwrite). The write replaces it and lands where it was meant to.
TEST_F(UserDataTest, AWriteIsNeitherHeldNorLedAwayByWhatLiesAtItsTemporaryPath) {
    const std::string outside = temp_.file("outside.txt");
    // The unnamed stream closes at the end of the statement, so "keep" is on disk before the link
    // is made.
    std::ofstream(outside) << "keep";
    ASSERT_TRUE(testing_support::make_fifo(temp_.file("language.cfg.tmp")));
    std::filesystem::create_symlink(outside, temp_.file("privacy.cfg.tmp"));
    for (const char* file : {"language.cfg", "privacy.cfg"}) {
        SCOPED_TRACE(file);
        // Stays false unless the write itself reports success, so a call that merely returns in
        // time does not pass.
        bool written = false;
        EXPECT_TRUE(testing_support::ends_promptly(temp_.file("language.cfg.tmp"),
                                                   [&] { written = UserData::write_text_atomic(file, "[a]\n"); }));
        EXPECT_TRUE(written);
        EXPECT_EQ(UserData::read_text(file), std::optional<std::string>("[a]\n"));
    }
    std::ifstream in(outside);
    std::string kept;
    in >> kept;
    // A write that followed the link would have left "[a]" here.
    EXPECT_EQ(kept, "keep");
}

}  // namespace
