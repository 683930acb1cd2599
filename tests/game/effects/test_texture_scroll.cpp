// The texture scroll over a fixture page whose texels tell their source row: which materials it takes
// over (and which it leaves alone), the rows it moves per tick, the 60-a-second clock, the regions it
// refuses, and the water spray emitters of the effects file.
#include <gtest/gtest.h>

#include <cmath>

#include "game/effects_classes.h"
#include "effects/original_sprite_emitter.h"
#include "levels/original_texture_scroll.h"
#include "effects_test_support.h"
#include "engine/core/log.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/class_registry.h"
#include "levels/imported_level.h"
#include "data/level_object_registry.h"
#include "models/legacy_skin_renderer.h"

namespace woolbane::effects_test {
namespace {

using engine::MeshInstance;
using engine::ShaderMaterial;
using engine::TextureRef;

// Attaches an OriginalTextureScroll to a small scene tree and compares what it does with
// materials, rows and ticks worked out by hand. The meshes and the folder have to be in place
// before the scroll enters the tree, because that is when it reads its regions, fills pages() and
// swaps textures. A page keeps an untouched source picture, a working picture in which the rows
// move, and the texture that the materials show. Ticks reach it in two ways: advance(n) moves it
// directly for the pixel checks, while the clock test lets tree->advance feed it frame times.
constexpr const char* FOLDER = "assets/levels/lvl_fx";
constexpr const char* PAGE3 = "assets/levels/lvl_fx/textures/page_3.png";

// Page 3 is 8 x 16; red = source row * 10, green = source column * 20.
int source_row_at(const engine::Image& image, int x, int y) { return int((image.get_pixel(x, y) >> 24) & 0xff) / 10; }
// Green lies in bits 16 to 23 of the packed pixel, right below red in the top byte. Column 7 is
// stored as 140, and 140 / 20 gives 7 back; the largest row value, 150, also fits in one byte.
int source_column_at(const engine::Image& image, int x, int y) { return int((image.get_pixel(x, y) >> 16) & 0xff) / 20; }

// The 2 x 2 picture has nothing in common with the real page: the resource path alone ties the
// material to a page. Only "albedo_texture" is set here, so whatever a test finds under another
// parameter was put there by the scroll.
std::shared_ptr<ShaderMaterial> material_with(const std::string& texture_path) {
    auto material = std::make_shared<ShaderMaterial>();
    material->set_shader_parameter("albedo_texture", TextureRef(solid_texture(2, 2, texture_path)));
    return material;
}

// Surfaces: 0 "mat_page_3" on the folder's page; 1 "mat_page_5" (no region uses page 5);
// 2 "obj_page_3" whose texture comes from another folder.
std::shared_ptr<engine::Mesh> scenery_mesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    const std::pair<const char*, const char*> surfaces[] = {
        {"mat_page_3", PAGE3},
        {"mat_page_5", "assets/levels/lvl_fx/textures/page_5.png"},
        {"obj_page_3", "assets/levels/elsewhere/textures/page_3.png"},
    };
    // Every pass commits one surface with a material of its own, so the surface index the tests
    // use is the index in this array.
    for (const auto& [name, texture] : surfaces) {
        engine::MeshBuilder builder;
        builder.add_quad({0, 0, 0}, {1, 1});
        builder.commit(*mesh, material_with(texture), name);
    }
    return mesh;
}

// Asks the instance for its active material instead of reading the mesh, so the same helper serves
// scenery and skinned models. It gives null when the surface has no ShaderMaterial.
TextureRef albedo(const MeshInstance& instance, int surface) {
    auto material = std::dynamic_pointer_cast<ShaderMaterial>(instance.active_material(surface));
    return material ? material->get_texture("albedo_texture") : nullptr;
}

class TextureScrollTest : public EffectsTest {
protected:
    // The mesh is shared, not copied: several instances may hold the same pointer, which the first
    // test needs to see them part. The tree owns the instance; the returned pointer only borrows
    // it.
    MeshInstance* add_mesh(engine::Node* under, const std::string& name, std::shared_ptr<engine::Mesh> mesh) {
        auto* instance = under->add_new_child<MeshInstance>(name);
        instance->set_mesh(std::move(mesh));
        return instance;
    }
    OriginalTextureScroll* attach_scroll(const std::string& folder = FOLDER) {
        auto scroll = std::make_unique<OriginalTextureScroll>();
        // The folder must be set before add_child, since entering the tree is what loads the
        // regions; pages() is already filled when this method returns, without a frame having run.
        scroll->asset_directory = folder;
        return static_cast<OriginalTextureScroll*>(root->add_child(std::move(scroll)));
    }
};

TEST_F(TextureScrollTest, TakesOverTheFoldersPagesOnCopiesAndLeavesEverythingElse) {
    auto shared = scenery_mesh();
    MeshInstance* a = add_mesh(root, "A", shared);
    auto* group = root->add_new_child<engine::Node3D>("Props");
    MeshInstance* b = add_mesh(group, "B", shared);
    // The surface is called "obj_page_3" like surface 2 of the scenery, but its texture comes from
    // the level's own folder. One is taken over and the other is not, so the texture's path
    // decides and not the surface name.
    auto skin_material = material_with(PAGE3);
    SkinnedModel model(skin_material, "obj_page_3");
    LegacySkinRenderer skin;
    // The skin makes its material copy here, before the scroll is attached, so that the scroll can
    // find the copy and change it.
    ASSERT_TRUE(skin.setup(model.skeleton.get(), model.instance));
    MeshInstance* skinned = model.instance;
    root->add_child(std::move(model.skeleton));

    OriginalTextureScroll* scroll = attach_scroll();
    MeshInstance* late = add_mesh(root, "Late", shared);

    // An assertion and not an expectation, because at(3) on the next line throws when the page is
    // not there.
    ASSERT_EQ(scroll->pages().count(3), 1u);
    const TextureRef page = scroll->pages().at(3).texture;
    // Each object that shares the scenery mesh gets its own copy; the shared mesh keeps its still picture.
    EXPECT_NE(a->mesh(), shared);
    EXPECT_NE(b->mesh(), shared);
    // Two instances of one mesh must not end up with the same copy either.
    EXPECT_NE(a->mesh(), b->mesh());
    EXPECT_EQ(albedo(*a, 0), page);
    EXPECT_EQ(albedo(*b, 0), page);
    auto a_material = std::dynamic_pointer_cast<ShaderMaterial>(a->active_material(0));
    // The helper never set the linear parameter, so the page found here shows that the scroll
    // writes both texture parameters.
    EXPECT_EQ(a_material->get_texture("albedo_texture_linear"), page);
    // The copy has to reach down to the material. With a new mesh around the old material, setting
    // the texture would also change every other user of the shared mesh.
    EXPECT_NE(shared->surface(0).material, a->mesh()->surface(0).material);
    EXPECT_NE(std::dynamic_pointer_cast<ShaderMaterial>(shared->surface(0).material)->get_texture("albedo_texture"), page);
    // A page without region, and a page of another folder, stay still.
    EXPECT_NE(albedo(*a, 1), page);
    EXPECT_EQ(albedo(*a, 1)->resource_path(), "assets/levels/lvl_fx/textures/page_5.png");
    EXPECT_EQ(albedo(*a, 2)->resource_path(), "assets/levels/elsewhere/textures/page_3.png");
    // A mesh object attached later keeps the still texture.
    EXPECT_EQ(late->mesh(), shared);
    EXPECT_NE(albedo(*late, 0), page);
    // A skinned model's own material copy is changed in place.
    ASSERT_EQ(skin.materials.size(), 1u);
    EXPECT_EQ(skin.materials[0]->get_texture("albedo_texture"), page);
    EXPECT_EQ(albedo(*skinned, 0), page);
}

TEST_F(TextureScrollTest, TheLevelRootsTextureScrollWorksOnTheLevelsOwnFolder) {
    engine::ClassRegistry registry;
    register_effects_classes(registry);
    const auto* factory = LevelObjectRegistry::object_factory(LevelObjectRegistry::TEXTURE_SCROLL);
    ASSERT_NE(factory, nullptr);

    engine::LogCapture log;   // the fixture folder has no level files: the level's own build gives up
    auto made = std::make_unique<ImportedLevel>();
    made->asset_directory = FOLDER;
    ImportedLevel* level = static_cast<ImportedLevel*>(root->add_child(std::move(made)));
    // Scenery goes under the level before the scroll does, as in the test above; added later it
    // would keep its still texture.
    MeshInstance* scenery = add_mesh(level, "Scenery", scenery_mesh());

    // The factory is handed the level and takes the folder from it, which the check on
    // asset_directory below confirms. The caller still has to add the node to the level, and only
    // then does the takeover run.
    auto scroll_node = (*factory)(*level);
    ASSERT_NE(scroll_node, nullptr);
    auto* scroll = dynamic_cast<OriginalTextureScroll*>(level->add_child(std::move(scroll_node)));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->asset_directory, FOLDER);
    ASSERT_EQ(scroll->pages().count(3), 1u);
    EXPECT_EQ(albedo(*scenery, 0), scroll->pages().at(3).texture);
    // The spray is a child of the level, beside the scroll and not below it.
    EXPECT_NE(level->find_child("WaterSpray"), nullptr);
}

TEST_F(TextureScrollTest, RefusesRegionsOutsideTheirPageOrWithoutPageOrMalformed) {
    engine::LogCapture log;
    OriginalTextureScroll* scroll = attach_scroll("assets/levels/lvl_bad");
    const auto& regions = scroll->regions();
    // The two good regions, 0 and 1, survive although others in the same file are refused: a bad
    // entry costs only itself.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].step, 2);
    EXPECT_EQ(regions[1].step, -1);
    // One warning for each refused entry, numbered by its place in the file counting from 0.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 3);
    // The region starts at x 6 and is 4 wide, so it would end at 10 on a page that is 8 wide.
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "region 2 [6, 0, 4, 4] lies outside page 3 (8 x 16)"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "region 3 names page 9"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "region 4: field 'rect'"));
    EXPECT_TRUE(log.contains("texture_scroll.json"));
    // A refused region must not leave an empty page entry behind.
    EXPECT_EQ(scroll->pages().count(9), 0u);
}

TEST_F(TextureScrollTest, MovesRowsStepPerTickAndWrapsInsideEachRegion) {
    OriginalTextureScroll* scroll = attach_scroll();
    // Held by reference, so the checks after later advance calls see the new picture and not a
    // copy of the first one.
    const auto& page = scroll->pages().at(3);

    scroll->advance(1);
    const engine::Image& img = page.working;
    for (int y = 0; y < 16; ++y) {
        // Region 0 (x 0..3, all 16 rows, step 2): row y shows source row y - 2.
        for (int x = 0; x < 4; ++x) {
            // Adding 16 keeps the left side of % from going negative: row 0 shows source row (0 -
            // 2 + 16) % 16 = 14.
            ASSERT_EQ(source_row_at(img, x, y), (y - 2 + 16) % 16) << x << "," << y;
            // Rows move as a whole, so each texel keeps its column.
            ASSERT_EQ(source_column_at(img, x, y), x);
        }
        // Region 1 (x 4..7, rows 4..11, step -1): row 4 + r shows source row 4 + (r + 1) mod 8; other rows stay.
        for (int x = 4; x < 8; ++x) {
            // At the region's last row, 11, this gives 4 + (8 % 8) = 4, the region's first row:
            // the wrap stays inside the region and does not take row 12.
            const int expected = (y >= 4 && y < 12) ? 4 + ((y - 4 + 1) % 8) : y;
            ASSERT_EQ(source_row_at(img, x, y), expected) << x << "," << y;
        }
    }
    // The texture shows the working picture.
    EXPECT_EQ(page.texture->image().data(), img.data());
    // New pixels alone are not enough: the version has to grow too, and comparing pictures would
    // not reveal that it had stood still.
    const uint64_t version = page.texture->version();
    scroll->advance(1);
    EXPECT_GT(page.texture->version(), version);

    // Step 2 in 16 rows and step -1 in 8 rows both come back to the first picture after 8 ticks.
    scroll->advance(6);
    EXPECT_EQ(scroll->ticks, 8);
    // Comparing all bytes also covers the texels outside both regions, and it relies on the source
    // picture never being written to.
    EXPECT_EQ(img.data(), page.source.data());
}

TEST(TextureScrollShift, IsTicksTimesStepModuloTheHeightNeverNegative) {
    struct Case { int64_t ticks; int step; int height; int shift; };
    // A negative product is brought back into 0 to height - 1: 3 ticks of -5 are -15, and -15 + 16
    // = 1 for height 8. The row with 2^40 ticks has a product of 2^52, far beyond 32 bits; its
    // remainders 2 and 1 multiply to a shift of 2. A height of 0 must give 0 instead of a division
    // by zero.
    const Case cases[] = {
        {0, 2, 16, 0}, {1, 2, 16, 2}, {8, 2, 16, 0}, {9, 2, 16, 2},
        {1, -1, 8, 7}, {3, -5, 8, 1}, {5, 0, 8, 0}, {1, 20, 8, 4},
        {int64_t(1) << 40, 4096, 7, int((((int64_t(1) << 40) % 7) * (4096 % 7)) % 7)},
        {4, 3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OriginalTextureScroll::region_shift(c.ticks, c.step, c.height), c.shift)
            << c.ticks << " ticks, step " << c.step << ", height " << c.height;
    }
}

TEST_F(TextureScrollTest, AdvancesSixtyTicksInEverySecondWhateverTheFrameRate) {
    struct Case { int fps; int most_per_frame; int fewest_per_frame; };
    // Ticks per frame are 60 / fps: 144 fps gives about 0.42, so a frame has 0 or 1; 25 fps gives
    // 2.4, so a frame has 2 or 3.
    const Case cases[] = {{30, 2, 2}, {60, 1, 1}, {144, 1, 0}, {25, 3, 2}};
    for (const Case& c : cases) {
        // Every rate starts on a new tree, so no scroll or left-over part of a tick carries over
        // from the row before.
        fresh_tree();
        OriginalTextureScroll* scroll = attach_scroll();
        int most = 0, fewest = 1000;
        int64_t before = scroll->ticks;
        for (int f = 0; f < c.fps; ++f) {
            tree->advance(1.0 / c.fps);
            const int done = int(scroll->ticks - before);
            before = scroll->ticks;
            most = std::max(most, done);
            fewest = std::min(fewest, done);
        }
        // Summing 1 / fps in floating point can leave the last tick just short of due, hence the
        // tolerance of one.
        EXPECT_NEAR(double(scroll->ticks), 60.0, 1.0) << c.fps << " fps";
        EXPECT_EQ(most, c.most_per_frame) << c.fps << " fps";
        EXPECT_EQ(fewest, c.fewest_per_frame) << c.fps << " fps";
    }
}

TEST_F(TextureScrollTest, PlacesOneWaterSprayPerAnchorWithTheFoldersKindOfSpray) {
    struct Case {
        const char* folder;
        size_t sprays;
        double period;
        float rise, spread, start, end;
    };
    const Case cases[] = {
        {"assets/levels/lvl_fx", 2, 0.08, 0.8f, 0.6f, 0.4f, 1.1f},
        {"assets/levels/lvl_river", 1, 0.2, 0.3f, 0.3f, 0.2f, 0.6f},
    };
    for (const Case& c : cases) {
        fresh_tree();
        attach_scroll(c.folder);
        std::vector<OriginalSpriteEmitter*> sprays;
        // Only direct children of root are searched, which is where the sprays are put: next to
        // the scroll.
        for (const auto& child : root->children())
            if (auto* e = dynamic_cast<OriginalSpriteEmitter*>(child.get())) sprays.push_back(e);
        ASSERT_EQ(sprays.size(), c.sprays) << c.folder;
        EXPECT_EQ(sprays[0]->name(), "WaterSpray");
        for (OriginalSpriteEmitter* e : sprays) {
            // Life, particle count, frame count and both flags are the same for both folders; the
            // table holds what differs between them.
            EXPECT_DOUBLE_EQ(e->life, 0.6) << c.folder;
            EXPECT_DOUBLE_EQ(e->period, c.period) << c.folder;
            EXPECT_FLOAT_EQ(e->rise_speed, c.rise);
            EXPECT_FLOAT_EQ(e->spread, c.spread);
            EXPECT_FLOAT_EQ(e->size_start, c.start);
            EXPECT_FLOAT_EQ(e->size_end, c.end);
            EXPECT_EQ(e->particles.size(), 16u);
            EXPECT_EQ(e->frames().size(), 1u);
            EXPECT_TRUE(e->emitting);
            EXPECT_FALSE(e->world_space);
        }
        if (c.sprays == 2) {
            // The first spray has the plain name and the second gets a 2 added to it. The position
            // check ties the second one to its own anchor.
            EXPECT_EQ(sprays[1]->name(), "WaterSpray2");
            EXPECT_EQ(sprays[1]->position(), engine::Vec3(3, 0.5f, -4));
        }
    }
}

}  // namespace
}  // namespace woolbane::effects_test
