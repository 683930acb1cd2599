// Resource file system: path confinement, extension-less resolution, packs over the folder.
#include "engine/io/resource_fs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/log.h"
#include "support/test_paths.h"
#include "support/zip_writer.h"

namespace {

using engine::ResourceFS;
using engine::ResourceKind;

// Exercises the static ResourceFS, mostly over a fixture folder: which paths it accepts, how a
// path without extension finds its file, and which source answers a read when packs are mounted
// over the folder. The file system is shared by the whole process, so the fixture starts it before
// each test and shuts it down after, and tests that mount a pack take it off again. Packs are
// small zip files written into temp_, which lives until after the shutdown.
class ResourceFSTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ResourceFS::init(testing_support::fixture("io/content"))); }
    void TearDown() override { ResourceFS::shutdown(); }
    testing_support::TempDir temp_;
};

// A plain TEST without the fixture: confine has to work without a call to init.
TEST(ResourceFSConfine, AcceptsTreePathsAndRefusesEscapes) {
    struct Case { const char* in; std::optional<std::string> out; };
    // Doubled slashes, "." parts and a trailing slash are dropped, while a ".." part is refused
    // even where the path would stay inside the tree, as a/../b would. Backslashes and drive
    // letters are refused too.
    const Case cases[] = {
        {"assets/levels/lvl_01/data/manifest.json", "assets/levels/lvl_01/data/manifest.json"},
        {"a//b", "a/b"},
        {"./a/./b", "a/b"},
        {"a/b/", "a/b"},
        {"a/.hidden", "a/.hidden"},
        {"a/..b/c", "a/..b/c"},   // ".." only matters as a whole part
        {"", std::nullopt},
        {".", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"..", std::nullopt},
        {"a/../b", std::nullopt},
        {"a/b/..", std::nullopt},
        {"a\\b", std::nullopt},
        {"C:/x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ResourceFS::confine(c.in), c.out) << "input: '" << c.in << "'";
    // The explicit length carries the NUL byte along; as a C string the path would end after the a
    // and be acceptable.
    EXPECT_EQ(ResourceFS::confine(std::string_view("a\0b", 3)), std::nullopt);
}

TEST_F(ResourceFSTest, ResolvesExtensionlessPathsThroughTheTable) {
    struct Case { const char* path; ResourceKind kind; std::optional<std::string> out; };
    // The kind picks the extensions to try: the same rock gives rock.wmesh as a Mesh, rock.wclips
    // as Clips and nothing as a Scene. A path that has its extension is kept as written, but the
    // file must exist, as missing.wmesh shows.
    const Case cases[] = {
        {"scenes/levels/Level01", ResourceKind::Scene, "scenes/levels/Level01.scene.json"},
        {"assets/meshes/rock", ResourceKind::Mesh, "assets/meshes/rock.wmesh"},
        {"assets/meshes/rock", ResourceKind::Clips, "assets/meshes/rock.wclips"},
        {"assets/textures/grass", ResourceKind::Texture, "assets/textures/grass.png"},
        {"assets/sounds/bell", ResourceKind::Sound, "assets/sounds/bell.wav"},   // ".wav" before ".ogg"
        {"assets/sounds/step", ResourceKind::Sound, "assets/sounds/step.ogg"},
        {"assets/textures/grass.custom", ResourceKind::Texture, "assets/textures/grass.custom"},
        {"scenes/levels/Level01.scene.json", ResourceKind::Scene, "scenes/levels/Level01.scene.json"},
        {"scenes/levels//Level01", ResourceKind::Scene, "scenes/levels/Level01.scene.json"},
        {"assets/meshes/rock", ResourceKind::Scene, std::nullopt},
        {"assets/meshes/missing.wmesh", ResourceKind::Mesh, std::nullopt},
        {"scenes/../scenes/levels/Level01", ResourceKind::Scene, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ResourceFS::resolve(c.path, c.kind), c.out) << c.path;
}

TEST_F(ResourceFSTest, ReadsListsAndRefusesBadPaths) {
    EXPECT_EQ(ResourceFS::read_text("config/game.json"), std::optional<std::string>("{\"speed\": 3}\n"));
    const auto bytes = ResourceFS::read_bytes("assets/meshes/rock.wmesh");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "mesh\n");
    EXPECT_FALSE(ResourceFS::read_text("config/missing.json"));
    EXPECT_TRUE(ResourceFS::is_directory("assets/sounds"));
    EXPECT_FALSE(ResourceFS::is_directory("config/game.json"));
    EXPECT_EQ(ResourceFS::list("assets/sounds"), (std::vector<std::string>{"bell.ogg", "bell.wav", "step.ogg"}));
    EXPECT_EQ(ResourceFS::list(""), (std::vector<std::string>{"assets", "config", "scenes"}));

    engine::LogCapture log;
    // By its folder names this path leads out of the root and back to an existing file; it is
    // refused all the same, and the warning names it.
    EXPECT_FALSE(ResourceFS::read_text("../io/content/config/game.json"));
    EXPECT_FALSE(ResourceFS::exists("/config/game.json"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "../io/content/config/game.json"));
}

// A file beyond the reader's limit is refused with one warning, from the folder and from a pack.
TEST_F(ResourceFSTest, FilesLargerThanTheirLimitAreRefused) {
    engine::LogCapture log;
    // The text {"speed": 3} and its newline make 13 bytes.
    EXPECT_TRUE(ResourceFS::read_text("config/game.json", 13));   // exactly the limit
    EXPECT_FALSE(ResourceFS::read_text("config/game.json", 12));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "'config/game.json' is larger than 12 bytes"));
    const std::string pack = temp_.file("big.zip");
    ASSERT_TRUE(testing_support::write_stored_zip(pack, {{"config/big.json", std::string(5000, ' ')}}));
    ASSERT_TRUE(ResourceFS::mount_pack(pack));
    EXPECT_FALSE(ResourceFS::read_bytes("config/big.json", 4999));
    EXPECT_TRUE(ResourceFS::read_bytes("config/big.json", 5000));
    // One warning from the folder read and one from the pack read; the reads at the exact limit
    // add none.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);
    ASSERT_TRUE(ResourceFS::unmount_pack(pack));
}

TEST_F(ResourceFSTest, PacksShadowTheFolderAndLaterPacksWin) {
    const std::string first = temp_.file("first.zip");
    const std::string second = temp_.file("second.zip");
    ASSERT_TRUE(testing_support::write_stored_zip(first, {{"config/game.json", "first"}, {"config/only_first.txt", "1"}}));
    ASSERT_TRUE(testing_support::write_stored_zip(second, {{"config/game.json", "second"}}));

    ASSERT_TRUE(ResourceFS::mount_pack(first));
    EXPECT_EQ(ResourceFS::read_text("config/game.json"), std::optional<std::string>("first"));
    EXPECT_EQ(ResourceFS::real_dir("config/game.json"), first);
    EXPECT_EQ(ResourceFS::read_text("config/only_folder.txt"), std::optional<std::string>("from the folder\n"));
    // The folder and the pack are merged, and game.json, present in both, is listed once.
    EXPECT_EQ(ResourceFS::list("config"),
              (std::vector<std::string>{"game.json", "only_first.txt", "only_folder.txt"}));

    ASSERT_TRUE(ResourceFS::mount_pack(second));
    EXPECT_EQ(ResourceFS::read_text("config/game.json"), std::optional<std::string>("second"));
    // second.zip lacks this file, so the search goes on to the pack mounted before it.
    EXPECT_EQ(ResourceFS::read_text("config/only_first.txt"), std::optional<std::string>("1"));
    EXPECT_EQ(ResourceFS::mounted_packs(), (std::vector<std::string>{first, second}));

    // Taking the packs off in reverse order uncovers first.zip and then the folder's own file;
    // unmounting a pack that is no longer mounted returns false.
    ASSERT_TRUE(ResourceFS::unmount_pack(second));
    EXPECT_EQ(ResourceFS::read_text("config/game.json"), std::optional<std::string>("first"));
    ASSERT_TRUE(ResourceFS::unmount_pack(first));
    EXPECT_EQ(ResourceFS::read_text("config/game.json"), std::optional<std::string>("{\"speed\": 3}\n"));
    EXPECT_FALSE(ResourceFS::unmount_pack(first));

    engine::LogCapture log;
    EXPECT_FALSE(ResourceFS::mount_pack(temp_.file("missing.zip")));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "missing.zip"));
}

TEST_F(ResourceFSTest, PackagedReadsIgnoreMountedPacks) {
    const std::string pack = temp_.file("pack.zip");
    ASSERT_TRUE(testing_support::write_stored_zip(pack, {{"config/game.json", "from the pack"}, {"config/pack_only.txt", "p"}}));
    ASSERT_TRUE(ResourceFS::mount_pack(pack));
    // Shows that the pack does cover the file, so the next read proves that read_packaged_text
    // passes it by.
    EXPECT_EQ(ResourceFS::read_text("config/game.json"), std::optional<std::string>("from the pack"));
    EXPECT_EQ(ResourceFS::read_packaged_text("config/game.json", 1024), std::optional<std::string>("{\"speed\": 3}\n"));
    EXPECT_EQ(ResourceFS::read_packaged_text("config//game.json", 1024), std::optional<std::string>("{\"speed\": 3}\n"));
    // A file found only in the pack counts as absent here, even though the pack is mounted.
    EXPECT_FALSE(ResourceFS::read_packaged_text("config/pack_only.txt", 1024));
    EXPECT_FALSE(ResourceFS::read_packaged_text("config/../config/game.json", 1024));
    engine::LogCapture log;
    EXPECT_FALSE(ResourceFS::read_packaged_text("config/game.json", 5));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "is larger than 5 bytes"));
    ASSERT_TRUE(ResourceFS::unmount_pack(pack));
}

// The background scene loader reads while the main thread may mount a pack.
TEST_F(ResourceFSTest, ReadsFromAnotherThreadWhilePacksChange) {
    const std::string pack = temp_.file("pack.zip");
    ASSERT_TRUE(testing_support::write_stored_zip(pack, {{"config/game.json", "pack"}}));
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    // The thread only counts failures; the check is made on the main thread after join.
    std::thread reader([&] {
        while (!done) {
            const auto text = ResourceFS::read_text("config/game.json");
            // Either text is right, depending on the moment of the read. No text at all, or a
            // mixture, is an error, since the folder's file stays present throughout.
            if (!text || (*text != "pack" && *text != "{\"speed\": 3}\n")) ++bad;
            // The pack has no scene, so mounting it must not disturb this lookup.
            if (!ResourceFS::resolve("scenes/levels/Level01", ResourceKind::Scene)) ++bad;
        }
    });
    for (int i = 0; i < 50; ++i) {
        ResourceFS::mount_pack(pack);
        ResourceFS::unmount_pack(pack);
    }
    // Has to be set before join, or the reader would loop for ever and join would not return.
    done = true;
    reader.join();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
