// The rig description "worn_data.json": what a good rig reads as, and bad fields that drop the
// whole rig with one warning naming the file and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "models/model_rig.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "support/test_paths.h"

namespace {

using engine::Vec3;
using nlohmann::json;
using woolbane::ModelRig;

TEST(ModelRig, ReadsJointsClipsCuesFramesAndSurfaces) {
    if (engine::ResourceFS::initialized()) engine::ResourceFS::shutdown();
    const auto rig = ModelRig::load_directory(testing_support::fixture("models/three_joint_rig"));
    ASSERT_TRUE(rig);
    EXPECT_FALSE(rig->is_static);
    ASSERT_EQ(rig->joints.size(), 3u);
    EXPECT_EQ(rig->joints[0].parent, -1);
    EXPECT_EQ(rig->joints[2].parent, 1);
    EXPECT_EQ(rig->joints[2].offset, Vec3(0, 0.5f, 0));

    const auto* bend = rig->clip("bend");
    ASSERT_NE(bend, nullptr);
    EXPECT_DOUBLE_EQ(bend->duration, 2.0);
    ASSERT_EQ(bend->sound_cues.size(), 2u);
    EXPECT_EQ(bend->sound_cues[1].sound_id, 253);   // stored as 253.0
    EXPECT_DOUBLE_EQ(bend->sound_cues[1].time, 1.5);
    ASSERT_EQ(bend->frames.size(), 2u);
    EXPECT_NEAR(bend->frames[1].joint_rotations[1].y, 1.5707964f, 1e-6f);
    ASSERT_NE(rig->clip("still"), nullptr);
    EXPECT_TRUE(rig->clip("still")->sound_cues.empty());   // absent cues
    EXPECT_EQ(rig->clip("missing"), nullptr);

    const auto& body = rig->surfaces.at("body");
    ASSERT_EQ(body.verts.size(), 6u);
    EXPECT_EQ(body.bones[3], 1);
    // At rest a rig vertex sits at from_export(v) relative to the model.
    EXPECT_EQ(rig->rest_points()[5], Vec3(0, 1, -2));
}

TEST(ModelRig, StaticModelBoxesBecomeWorldBoxes) {
    const auto rig = ModelRig::from_json(json::parse(R"({"static": true,
        "collision_boxes": [{"min": [0, -100, 0], "max": [200, 0, 50]}],
        "joints": [{"parent": -1, "offset": [0, 0, 0]}]})"), "crate.json");
    ASSERT_TRUE(rig);
    EXPECT_TRUE(rig->is_static);
    ASSERT_EQ(rig->collision_boxes.size(), 1u);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rig->collision_boxes[0].lower, Vec3(0, 0, -0.5f), 1e-6f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rig->collision_boxes[0].upper, Vec3(2, 1, 0), 1e-6f)));
    // Writing a rig back gives the same record.
    const auto again = ModelRig::from_json(ModelRig::to_json(*rig), "again.json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->raw_collision_boxes[0].max, Vec3(200, 0, 50));
}

TEST(ModelRig, BadFieldsDropTheWholeRigWithOneWarning) {
    struct Case { const char* data; const char* field; };
    const Case cases[] = {
        {R"([])", "model_rig"},
        {R"({"static": "yes"})", "static"},
        {R"({"joints": [{"parent": -1}, {"parent": 1}]})", "joints[1].parent"},          // its own parent
        {R"({"joints": [{"parent": 1}, {"parent": -1}]})", "joints[0].parent"},          // parent after it
        {R"({"joints": [{"parent": 0.5}]})", "joints[0].parent"},
        {R"({"joints": [{"offset": [0, 1]}]})", "joints[0].offset"},
        {R"({"animations": {"walk": {"duration": -1}}})", "animations.walk.duration"},
        {R"({"animations": {"walk": {"duration": 1, "sound_cues": [{"time": 0, "sound_id": 1.5}]}}})",
         "animations.walk.sound_cues[0].sound_id"},
        {R"({"animations": {"walk": {"sound_cues": [{"time": "0", "sound_id": 3}]}}})", "animations.walk.sound_cues[0].time"},
        {R"({"animations": {"walk": {"frames": [{"joints": [{"rot": [0, "x", 0]}]}]}}})", "animations.walk.frames[0].joints[0].rot"},
        {R"({"static": true, "collision_boxes": [{"min": [0, 0, 0]}]})", "collision_boxes[0]"},
        {R"({"surfaces": {"body": {"verts": [[0, 0, 0]], "bones": [0, 1]}}})", "surfaces.body.bones"},
        {R"({"surfaces": {"body": {"verts": [[0, 0, 0]], "bones": [-1]}}})", "surfaces.body.bones[0]"},
        {R"({"surfaces": {"body": {"verts": [0, 0]}}})", "surfaces.body.verts"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(ModelRig::from_json(json::parse(c.data), "models/x/worn_data.json")) << c.data;
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1) << c.data;
        EXPECT_TRUE(log.contains("models/x/worn_data.json")) << c.data;
        EXPECT_TRUE(log.contains(c.field)) << c.data << " should name " << c.field;
    }
}

// The reader walks the text once without building a document: what it must still get right is
// where each record's checks fall (boxes before "static", a vector's third number, a flat list's
// vertex) and the problems a document would have hidden.
TEST(ModelRig, ReadsItsTextInOnePassWithTheSameChecks) {
    struct Case { const char* text; bool reads; const char* field; };
    const Case cases[] = {
        // A static model's boxes may come before the flag; another model's boxes are not read at all.
        {R"({"collision_boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}], "static": true})", true, ""},
        {R"({"collision_boxes": [{"min": [0, 0, 0]}], "static": true})", false, "collision_boxes[0]"},
        {R"({"collision_boxes": [{"min": "x"}, 7], "joints": [{"parent": -1}]})", true, ""},
        {R"({"collision_boxes": {"min": 1}, "static": false})", true, ""},
        // Members the rig does not know are skipped whatever they hold.
        {R"({"author": {"name": ["a", {"b": null}]}, "joints": [{"parent": -1, "note": [1, 2]}]})", true, ""},
        {R"({"joints": [{"parent": -1}], "joints": []})", false, "joints: given twice"},
        {R"({"animations": {"a": {"duration": 1, "duration": 2}}})", false, "animations.a.duration: given twice"},
        {R"({"surfaces": {"body": {"verts": [0, 0, 0, 1, "y", 0]}}})", false, "surfaces.body.verts[1]"},
        {R"({"surfaces": {"body": {"verts": [[0, 0, 0], 1]}}})", false, "surfaces.body.verts[1]"},
        {R"({"surfaces": {"body": {"verts": [[0, 0, 0, 0]]}}})", false, "surfaces.body.verts[0]"},
        {R"({"surfaces": {"body": {"verts": [[0, 0, 0]], "bones": [[]]}}})", false, "surfaces.body.bones[0]"},
        {R"({"surfaces": {"body": {"bones": [0]}}})", false, "surfaces.body: expected verts"},
        {R"({"animations": {"a": {"frames": [{"joints": {"rot": [0, 0, 0]}}]}}})", false, "animations.a.frames[0]"},
        {R"({"animations": {"a": {"frames": [{}]}}})", false, "animations.a.frames[0]"},
        {R"({"joints": [{"parent": -1}] } trailing)", false, "not valid JSON"},
        {R"({"joints": [{"parent": -1})", false, "not valid JSON"},
        {R"(7)", false, "model_rig"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const auto rig = ModelRig::from_text(c.text, "models/x/worn_data.json");
        EXPECT_EQ(bool(rig), c.reads) << c.text;
        EXPECT_EQ(log.count(engine::LogLevel::Warning), c.reads ? 0 : 1) << c.text;
        if (!c.reads) {
            EXPECT_TRUE(log.contains(c.field)) << c.text << " should name " << c.field;
        }
    }
    // Nesting is bounded as in every other JSON read, in members the rig skips too.
    const std::string deep = R"({"skipped": )" + std::string(engine::JsonAccess::MAX_DEPTH, '[') +
                             std::string(engine::JsonAccess::MAX_DEPTH, ']') + "}";
    engine::LogCapture log;
    EXPECT_FALSE(ModelRig::from_text(deep, "models/x/worn_data.json"));
    EXPECT_TRUE(log.contains("nested deeper"));
}

TEST(ModelRig, AcceptsTheLooseFormsTheExportsUse) {
    const auto rig = ModelRig::from_json(json::parse(R"({
        "joints": [{"parent": -7, "offset": [0, 1, 0]}],
        "animations": {"a": {"duration": 1, "sound_cues": null}, "b": {"duration": 0.5, "sound_cues": [{"time": 0.25, "sound_id": 62.0}]}},
        "surfaces": {"flat": {"verts": [0, 0, 0, 1, 0, 0, 0, 1, 0], "bones": [[0, 0, 0, 0], 0, 0]}}})"), "loose.json");
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->joints[0].parent, -1);   // any negative parent marks a root
    EXPECT_TRUE(rig->clip("a")->sound_cues.empty());
    EXPECT_EQ(rig->clip("b")->sound_cues[0].sound_id, 62);
    EXPECT_EQ(rig->surfaces.at("flat").verts[1], Vec3(1, 0, 0));
    EXPECT_EQ(rig->surfaces.at("flat").bones.size(), 3u);
}

// What the game writes it can read back: a static model's surface has no joints ("bones": []
// must not stop the read), a rigged one has one per vertex.
TEST(ModelRig, WhatIsWrittenReadsBackTheSame) {
    ModelRig rig;
    rig.is_static = true;
    rig.raw_collision_boxes = {{Vec3(-10, -20, -30), Vec3(10, 0, 30)}};
    woolbane::RigSurface plain;
    plain.verts = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
    rig.surfaces["0"] = plain;
    woolbane::RigSurface bound = plain;
    bound.bones = {0, 1, 1};
    rig.surfaces["1"] = bound;
    rig.joints = {{-1, Vec3(0)}, {0, Vec3(0, 0.5f, 0)}};
    woolbane::RigClip clip;
    clip.duration = 1.5;
    clip.sound_cues = {{0.25, 62}};
    clip.frames = {{{Vec3(0.1f, 0, 0), Vec3(0, 0.2f, 0)}}};
    rig.animations["wave"] = clip;

    engine::LogCapture log;
    const std::string text = ModelRig::to_json(rig).dump();
    const auto back = ModelRig::from_json(json::parse(text), "written/worn_data.json");
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(ModelRig::to_json(*back).dump(), text);
    EXPECT_TRUE(back->surfaces.at("0").bones.empty());
    EXPECT_EQ(back->surfaces.at("1").bones, (std::vector<int>{0, 1, 1}));
    ASSERT_EQ(back->collision_boxes.size(), 1u);
    EXPECT_EQ(back->clip("wave")->sound_cues[0].sound_id, 62);
    // The writer leaves an empty joint list out, and the reader takes one as none.
    EXPECT_FALSE(ModelRig::to_json(rig)["surfaces"]["0"].contains("bones"));
    json with_empty = ModelRig::to_json(rig);
    with_empty["surfaces"]["0"]["bones"] = json::array();
    EXPECT_TRUE(ModelRig::from_json(with_empty, "empty_bones/worn_data.json"));
}

TEST(ModelRig, UnreadableOrInvalidFilesAreMissingRigs) {
    testing_support::TempDir temp;
    if (engine::ResourceFS::initialized()) engine::ResourceFS::shutdown();
    engine::LogCapture log;
    EXPECT_FALSE(ModelRig::load_directory(temp.path()));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "worn_data.json"));
}

}  // namespace
