// The offline resource build: exports become mesh resources in key order, with encoded colours and
// the retro material of their page; mirrored unless skinned; every failure is reported, the run
// exits non-zero and the success banner is printed only when everything was built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "models/native_resource_builder.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/render/image.h"
#include "engine/render/mesh_file.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;
using woolbane::NativeResourceBuilder;

// printed() compares whole lines, so this text has to match the tool's banner character for
// character. A stale copy would make the checks that it is absent pass without proving anything.
constexpr const char* SUCCESS = "=== ALL RESOURCES BUILT AND SAVED SUCCESSFULLY ===";

// Gives each test its own copy of the build tool's content in a temporary folder. The builder
// reads its sources and writes its meshes under the same root, so a test can add, break or delete
// files there without touching the fixture.
class BuildTool : public ::testing::Test {
protected:
    // Also called by hand in the failure test. The copy does not overwrite, so an existing file
    // under root makes it throw: root has to be removed before a second call.
    void SetUp() override {
        // The mount is shared by the whole process, so one left by an earlier test would still be
        // in force here.
        if (engine::ResourceFS::initialized()) engine::ResourceFS::shutdown();
        root = temp.file("content");
        fs::copy(testing_support::fixture("build_tool/content"), root, fs::copy_options::recursive);
    }
    // The callback holds this fixture's address, so a builder must not outlive the test. Output
    // adds up over all builders of a test until lines and errors are cleared, and an error line
    // lands in both lists.
    NativeResourceBuilder builder() {
        return NativeResourceBuilder(root, [this](const std::string& line, bool error) {
            lines.push_back(line);
            if (error) errors.push_back(line);
        });
    }
    // Matches a whole line, error lines included, while error_mentions looks for a fragment and in
    // the error lines only.
    bool printed(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    bool error_mentions(const std::string& fragment) const {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(fragment) != std::string::npos; });
    }
    // Takes the output path relative to root and without its extension, the form the steps print
    // in their messages less ".wmesh".
    std::shared_ptr<engine::Mesh> load(const std::string& output) { return engine::MeshFile::load(root + "/" + output + ".wmesh"); }

    testing_support::TempDir temp;
    std::string root;
    std::vector<std::string> lines, errors;
};

// run() without names goes through the default steps, whereas the tests below name the one they
// need.
TEST_F(BuildTool, FullRunBuildsEverythingAndOnlyThenPrintsSuccess) {
    EXPECT_EQ(builder().run(), 0);
    EXPECT_TRUE(errors.empty());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), std::string(50, '='));
    EXPECT_TRUE(printed(SUCCESS));
    EXPECT_EQ(lines.back(), std::string(50, '='));
    // Surfaces in the numeric order of the keys 1, 2, 10, with their triangle counts.
    EXPECT_TRUE(printed("Added Scenery Surface 0: mat_page_4 (1 tris)"));
    EXPECT_TRUE(printed("Added Scenery Surface 1: mat_page_-1 (2 tris)"));
    // Sorted as text, key 10 would come between 1 and 2, and this page would be surface 1 instead
    // of 2.
    EXPECT_TRUE(printed("Added Scenery Surface 2: mat_page_11 (1 tris)"));
    EXPECT_TRUE(printed("Added Tovik Surface 0: mat_page_-1 (1 tris)"));
    EXPECT_TRUE(printed("-> Saved assets/levels/lvl_00/scenery.wmesh successfully!"));
    EXPECT_TRUE(fs::exists(root + "/assets/levels/lvl_00/sky.wmesh"));
    EXPECT_TRUE(fs::exists(root + "/assets/models/tovik_wolf.wmesh"));   // beside the model folder
    EXPECT_FALSE(fs::exists(root + "/assets/models/tovik_wolf/worn.wmesh"));
    // Optional sources that are absent skip their steps without failing the run.
    EXPECT_FALSE(fs::exists(root + "/assets/levels/lvl_00/level_objects.wmesh"));
    EXPECT_FALSE(fs::exists(root + "/assets/models/sheep.wmesh"));
    // Every write went through its temporary file, none is left behind.
    for (const auto& entry : fs::recursive_directory_iterator(root)) EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// Checks the saved file read back from disk, so names, arrays and materials must all survive the
// mesh format as well as the build.
TEST_F(BuildTool, SceneryIsMirroredWithEncodedColoursAndPageMaterials) {
    ASSERT_EQ(builder().run({"scenery"}), 0);
    const auto mesh = load("assets/levels/lvl_00/scenery");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->surface_count(), 3);
    EXPECT_EQ(mesh->surface(0).name, "mat_page_4");
    EXPECT_EQ(mesh->surface(1).name, "mat_page_-1");
    EXPECT_EQ(mesh->surface(2).name, "mat_page_11");
    const auto& textured = mesh->surface(0).arrays;
    EXPECT_EQ(textured.positions[1], Vec3(1, 0, -3));   // z mirrored
    // Negating one axis turns every triangle to face the other way. Swapping the last two indices,
    // 0 1 2 to 0 2 1, turns it back.
    EXPECT_EQ(textured.indices, (std::vector<uint32_t>{0, 2, 1}));   // winding restored
    EXPECT_TRUE(glm::all(glm::epsilonEqual(textured.colors[0], Color(128 / 255.0f, 64 / 255.0f, 1.0f, 1.0f), 1e-6f)));
    const auto& plain = mesh->surface(1).arrays;
    EXPECT_TRUE(glm::all(glm::epsilonEqual(plain.colors[0], Color(1.0f, 128 / 255.0f, 0.0f, 1.0f), 1e-6f)));
    auto* blend = dynamic_cast<engine::ShaderMaterial*>(mesh->surface(2).material.get());
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->shader_path(), "shaders/retro_blend");
    // The opaque pages have priority 0, so the blended surface is ordered after them.
    EXPECT_EQ(blend->render_priority(), 1);
}

TEST_F(BuildTool, TheWolfStaysInExportSpaceWithItsJoints) {
    ASSERT_EQ(builder().run({"tovik"}), 0);
    EXPECT_FALSE(fs::exists(root + "/assets/levels/lvl_00/scenery.wmesh"));   // only the named step ran
    const auto mesh = load("assets/models/tovik_wolf");
    ASSERT_TRUE(mesh);
    const auto& arrays = mesh->surface(0).arrays;
    // z keeps its sign here, unlike the scenery's: a skinned mesh has to stay in the same space as
    // the joints that move it.
    EXPECT_EQ(arrays.positions[1], Vec3(1, 0, 1));
    ASSERT_EQ(arrays.joints.size(), 3u);
    EXPECT_EQ(arrays.joints[2][0], 18);
    // The vertex is bound to a single joint: the first of the four slots has the full weight and
    // the other three add nothing.
    EXPECT_EQ(arrays.weights[2], engine::Vec4(1, 0, 0, 0));
    // Has to be checked before the clip file exists, because lines keeps the output of both runs.
    EXPECT_FALSE(printed("-> Preserved authentic assets/models/tovik_animations.wclips!"));
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // next run looks for the file.
    std::ofstream(root + "/assets/models/tovik_animations.wclips") << "clips";
    ASSERT_EQ(builder().run({"tovik"}), 0);
    EXPECT_TRUE(printed("-> Preserved authentic assets/models/tovik_animations.wclips!"));
    EXPECT_EQ(std::ifstream(root + "/assets/models/tovik_animations.wclips").get(), 'c');   // never touched
}

// The source is copied in here because the shared content leaves it out, which the full run relies
// on to show that an absent optional source is skipped.
TEST_F(BuildTool, LevelObjectsTakeTheirPageFromTheKeyAndSkipEmptyGroups) {
    fs::copy_file(testing_support::fixture("build_tool/level_objects_data.json"),
                  root + "/assets/levels/lvl_00/data/level_objects_data.json");
    ASSERT_EQ(builder().run({"level_objects"}), 0);
    EXPECT_TRUE(printed("Added Objects Surface 0: obj_page_7 (1 tris)"));
    const auto mesh = load("assets/levels/lvl_00/level_objects");
    ASSERT_TRUE(mesh);
    // One surface in all: an empty group must not leave an empty surface behind.
    ASSERT_EQ(mesh->surface_count(), 1);
    EXPECT_EQ(mesh->surface(0).name, "obj_page_7");
}

TEST_F(BuildTool, ColoursAreStoredAtTheirPagesPrecision) {
    struct Case { Vec3 in; bool textured; Color out; };
    const Case cases[] = {
        {{1.0f, 0.5f, 1.99f}, true, {128 / 255.0f, 64 / 255.0f, 1.0f, 1.0f}},
        {{1.0f, 0.5f, 0.0f}, false, {1.0f, 128 / 255.0f, 0.0f, 1.0f}},   // 127.5 rounds away from zero
        {{0.0f, 0.25f, 0.75f}, true, {0.0f, 32 / 255.0f, 96 / 255.0f, 1.0f}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(glm::all(glm::epsilonEqual(NativeResourceBuilder::encode_color(c.in, c.textured), c.out, 1e-6f)))
            << c.in.x << " " << c.in.y << " " << c.in.z;
}

TEST_F(BuildTool, EachPageGetsItsRetroMaterial) {
    engine::Image image(2, 2);
    fs::create_directories(root + "/assets/levels/lvl_00/textures");
    // Only page 4 has an image, so it alone may get textures. Page 0 shows that a page without its
    // image still counts as textured.
    ASSERT_TRUE(image.save_png(root + "/assets/levels/lvl_00/textures/page_4.png"));
    // textured has three states: 1 and 0 are the expected value of is_textured, and -1 means the
    // material must not have that parameter at all.
    struct Case { int page; const char* shader; int priority; int textured; float scale; bool texture; };
    // Undoes the storage scale of textured pages: a colour of 1.0 is stored as 128/255, and times
    // 255/128 it is 1.0 again.
    const float scaled = 255.0f / 128.0f;
    const Case cases[] = {
        {9, "shaders/retro_blend", 1, -1, scaled, false},  {11, "shaders/retro_blend", 1, -1, scaled, false},
        {12, "shaders/retro_blend", 1, -1, scaled, false}, {13, "shaders/retro_add", 1, -1, scaled, false},
        {4, "shaders/retro_opaque", 0, 1, scaled, true},   {0, "shaders/retro_opaque", 0, 1, scaled, false},
        {-1, "shaders/retro_opaque", 0, 0, 1.0f, false},
    };
    auto b = builder();
    for (const Case& c : cases) {
        const auto m = b.retro_material(c.page);
        EXPECT_EQ(m->shader_path(), c.shader) << "page " << c.page;
        EXPECT_EQ(m->render_priority(), c.priority) << "page " << c.page;
        if (c.textured < 0) {
            EXPECT_FALSE(m->has_shader_parameter("is_textured")) << "page " << c.page;
        } else {
            EXPECT_EQ(m->get_bool("is_textured"), c.textured == 1) << "page " << c.page;
        }
        EXPECT_FLOAT_EQ(m->get_float("vertex_color_scale"), c.scale) << "page " << c.page;
        EXPECT_EQ(m->get_texture("albedo_texture") != nullptr, c.texture) << "page " << c.page;
        EXPECT_EQ(m->get_texture("albedo_texture_linear") != nullptr, c.texture) << "page " << c.page;
    }
}

TEST_F(BuildTool, AnyFailureIsReportedAndTheRunExitsNonZero) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything and get the
        // content folder as their argument.
        void (*breakage)(const std::string& root);
        const char* mentions;
        const char* exact_line = nullptr;   // an error line printed as it stands
    };
    // The first two cases put a folder with something in it where the output belongs, since a file
    // cannot be renamed over a folder that is not empty.
    const Case cases[] = {
        {"the wolf's output cannot be replaced",
         [](const std::string& r) { fs::create_directories(r + "/assets/models/tovik_wolf.wmesh/x"); }, "assets/models/tovik_wolf"},
        {"the scenery's output cannot be replaced",
         [](const std::string& r) { fs::create_directories(r + "/assets/levels/lvl_00/scenery.wmesh/x"); }, "assets/levels/lvl_00/scenery"},
        {"a required source is missing",
         [](const std::string& r) { fs::remove(r + "/assets/levels/lvl_00/data/sky_data.json"); }, "sky_data.json"},
        {"a group's lists disagree",
         [](const std::string& r) {
             // Three vertices but one uv. The JSON itself is valid, so the failure has to come
             // from comparing the lists' lengths.
             std::ofstream(r + "/assets/levels/lvl_00/data/sky_data.json")
                 << R"({"0": {"page": 1, "verts": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uvs": [[0, 0]]}})";
         }, "uvs"},
        {"a source is not JSON", [](const std::string& r) { std::ofstream(r + "/assets/models/tovik_data.json") << "{oops"; }, "tovik_data.json"},
        {"the wolf's source is missing", [](const std::string& r) { fs::remove(r + "/assets/models/tovik_data.json"); },
         "tovik_data.json", "Cannot open tovik_data.json"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        SetUp();   // a fresh copy of the content for each case
        // Without clearing, a message from the case before could satisfy this one's checks.
        lines.clear();
        errors.clear();
        c.breakage(root);
        EXPECT_EQ(builder().run(), 1) << c.what;
        EXPECT_FALSE(printed(SUCCESS)) << c.what;
        EXPECT_TRUE(error_mentions(c.mentions)) << c.what;
        if (c.exact_line) {
            EXPECT_TRUE(printed(c.exact_line)) << c.what;
        }
        // Nothing stops the run: the wolf is built unless it was the one broken.
        if (std::string(c.mentions).find("tovik") == std::string::npos) {
            // The wolf is the last step in the table, so its mesh shows that the run went on past
            // the failed step to the end.
            EXPECT_TRUE(fs::exists(root + "/assets/models/tovik_wolf.wmesh")) << c.what;
        }
    }
}

// A write that stops part-way leaves the old mesh as it was, and no step outside the table exists.
TEST_F(BuildTool, AFailedWriteNeverReplacesTheOldMesh) {
    // The first build must succeed, as its bytes are what the failed one is compared with.
    ASSERT_EQ(builder().run({"sky"}), 0);
    const std::string sky = root + "/assets/levels/lvl_00/sky.wmesh";
    std::ifstream before_file(sky, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(before_file)), std::istreambuf_iterator<char>());
    // A valid source, so the second run gets as far as writing and fails there, not while reading.
    std::ofstream(root + "/assets/levels/lvl_00/data/sky_data.json")
        << R"({"0": {"page": -1, "verts": [[0, 0, 0], [2, 0, 0], [0, 2, 0]]}})";
    {
        // The fault lasts only as long as this block, so later writes are not affected.
        engine::CrashSafeFile::ScopedTestFault fault(engine::CrashSafeFile::TestFault::write_stops_after(16));
        EXPECT_EQ(builder().run({"sky"}), 1);
    }
    std::ifstream after_file(sky, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after_file)), std::istreambuf_iterator<char>()), before);
    EXPECT_FALSE(fs::exists(sky + ".tmp"));
    EXPECT_TRUE(error_mentions("sky"));

    std::vector<std::string> names;
    for (const auto& step : NativeResourceBuilder::default_steps()) names.push_back(step.name);
    // Fixes the order as well as the names, so a step that is added, removed or moved has to be
    // changed here too.
    EXPECT_EQ(names, (std::vector<std::string>{"scenery", "sky", "level_objects", "rocket", "falling_rock", "quillo",
                                               "sheep", "tovik"}));
}

// The unknown name fails the run, but the valid step named beside it is still built.
TEST_F(BuildTool, AnUnknownStepNameIsAFailure) {
    EXPECT_EQ(builder().run({"scenery", "nonsense"}), 1);
    EXPECT_TRUE(error_mentions("nonsense"));
    EXPECT_TRUE(fs::exists(root + "/assets/levels/lvl_00/scenery.wmesh"));
}

}  // namespace
