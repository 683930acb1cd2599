// Clip libraries: sampling rules, the .wclips round trip, damaged files and posing a skeleton.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/clip_library.h"
#include "engine/render/mesh_file.h"
#include "engine/render/skeleton.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// Builds a small two-clip library in code and checks it from several sides: sampled directly,
// written and read back, damaged byte by byte, and applied to skeletons. `sample_library` is the
// common starting point, and its contents are part of the tests: the expected poses follow from
// its keys, and the byte offsets in the damage test depend on "walk" being the first clip and the
// rig coming last. Skeletons are also tested alone, and stored files check that the format on disk
// stays readable.
Quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }

ClipLibrary sample_library() {
    ClipLibrary lib;
    Clip walk;
    walk.name = "walk";
    walk.duration = 2.0f;
    walk.fps = 30.0f;
    JointTrack root;
    root.joint = "joint_00";
    // A channel is a list of times and a list of values of the same length. Each channel has its
    // own times, so the rotation below gets by with two keys over the same two seconds.
    root.translation = {{0.0f, 1.0f, 2.0f}, {Vec3(0), Vec3(1, 0, 0), Vec3(1, 2, 0)}};
    root.rotation = {{0.0f, 2.0f}, {yaw(0), yaw(90)}};
    JointTrack arm;
    arm.joint = "joint_01";
    arm.scale = {{0.5f}, {Vec3(2, 1, 1)}};
    // Keys 350 degrees apart take the short way (10 degrees).
    arm.rotation = {{0.0f, 1.0f}, {yaw(0), yaw(350)}};
    // Samples come back in track order, so the tests read the root as index 0 and the arm as index
    // 1.
    walk.tracks = {root, arm};
    // EXPECT is needed here because ASSERT only compiles in functions that return void.
    EXPECT_TRUE(lib.add_clip(walk));
    Clip idle;
    idle.name = "idle";
    // A clip with no length and no tracks is still accepted.
    idle.duration = 0.0f;
    EXPECT_TRUE(lib.add_clip(idle));
    // Each rig entry gives a name, the parent's index and the rest offset; -1 marks a root.
    EXPECT_TRUE(lib.set_rig({{"joint_00", -1, Vec3(0)}, {"joint_01", 0, Vec3(0, 0.5f, 0)}}));
    return lib;
}

}  // namespace

TEST(ClipLibraryTest, SamplesInterpolateAndHoldOutsideTheKeys) {
    ClipLibrary lib = sample_library();
    struct Case { float time; Vec3 position; float yaw_deg; };
    // At 0.5 s the position is halfway between its first two keys, while the rotation is a quarter
    // of the way through its single span: 0.5 / 2 × 90 = 22.5 degrees.
    const Case cases[] = {
        {-1.0f, Vec3(0), 0.0f},          // before the clip: clamped to 0
        {0.0f, Vec3(0), 0.0f},
        {0.5f, Vec3(0.5f, 0, 0), 22.5f},
        {1.5f, Vec3(1, 1, 0), 67.5f},
        {2.0f, Vec3(1, 2, 0), 90.0f},
        {9.0f, Vec3(1, 2, 0), 90.0f},    // past the end: the last pose
    };
    for (const Case& c : cases) {
        auto samples = lib.sample("walk", c.time);
        ASSERT_EQ(samples.size(), 2u);
        const JointSample& s = samples[0];
        EXPECT_EQ(s.joint, "joint_00");
        // A channel without keys is flagged as missing, so a caller can leave that part of the
        // pose alone.
        EXPECT_TRUE(s.has_translation && s.has_rotation && !s.has_scale);
        EXPECT_NEAR(glm::distance(s.translation, c.position), 0.0f, 1e-5f) << c.time;
        EXPECT_NEAR(glm::degrees(glm::angle(s.rotation)), c.yaw_deg, 1e-3f) << c.time;
    }
    JointSample arm = lib.sample("walk", 0.5f)[1];
    EXPECT_EQ(arm.scale, Vec3(2, 1, 1));   // a single key holds everywhere
    EXPECT_FALSE(arm.has_translation);
    // Half of the 10 degree short way is 5; interpolating the long way round would give 175.
    EXPECT_NEAR(glm::degrees(glm::angle(arm.rotation)), 5.0f, 1e-3f);
    // An unknown clip gives an empty list, just like the trackless one below, so an empty result
    // alone does not tell whether the clip exists.
    EXPECT_TRUE(lib.sample("missing", 0.0f).empty());
    EXPECT_TRUE(lib.sample("idle", 3.0f).empty());   // no tracks
}

TEST(ClipLibraryTest, RejectsUnorderedOrMismatchedKeys) {
    ClipLibrary lib;
    Clip c;
    c.name = "bad";
    c.duration = 1.0f;
    JointTrack t;
    t.joint = "j";
    t.translation = {{0.5f, 0.2f}, {Vec3(0), Vec3(1)}};
    c.tracks = {t};
    LogCapture log;
    EXPECT_FALSE(lib.add_clip(c));
    // The clip holds a copy of the track, so the edit goes through `c.tracks`, not `t`. Now the
    // times are in order, but there are two of them for one value.
    c.tracks[0].translation = {{0.0f, 1.0f}, {Vec3(0)}};
    EXPECT_FALSE(lib.add_clip(c));
    // Each refusal logs one warning.
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_FALSE(lib.has_clip("bad"));
}

TEST(ClipLibraryTest, RoundTripThroughAFile) {
    testing_support::TempDir dir;
    ClipLibrary lib = sample_library();
    ASSERT_TRUE(lib.save(dir.file("animations.wclips")));
    // The name is given without its extension, and loading must find the .wclips file all the
    // same.
    auto back = ClipLibrary::load(dir.file("animations"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->clip_names(), (std::vector<std::string>{"walk", "idle"}));
    const Clip* walk = back->clip("walk");
    ASSERT_TRUE(walk);
    EXPECT_FLOAT_EQ(walk->duration, 2.0f);
    EXPECT_FLOAT_EQ(walk->fps, 30.0f);
    // The times take in a key and points between keys, so both stored values and interpolation are
    // compared.
    for (float t : {0.0f, 0.3f, 1.7f}) {
        auto a = lib.sample("walk", t), b = back->sample("walk", t);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].translation, b[i].translation);
            // The dot product of two unit quaternions is 1 when they are equal, sign included.
            // Rotations get a tolerance, while positions and scales must match exactly.
            EXPECT_NEAR(glm::dot(a[i].rotation, b[i].rotation), 1.0f, 1e-6f);
            EXPECT_EQ(a[i].scale, b[i].scale);
        }
    }
    ASSERT_EQ(back->rig().size(), 2u);
    EXPECT_EQ(back->rig()[1].parent, 0);
    EXPECT_EQ(back->rig()[1].rest_offset, Vec3(0, 0.5f, 0));
    Skeleton sk;
    back->build_skeleton(sk);
    EXPECT_EQ(sk.joint_count(), 2);
    // A skeleton built from the rig starts in its rest pose, so the joint already stands at its
    // rest offset.
    EXPECT_EQ(sk.joint_pose_position(1), Vec3(0, 0.5f, 0));
    auto shared = ClipLibrary::load_shared(dir.file("animations"));
    // This compares the objects' identity, not their contents: both spellings of the path must
    // lead to one shared library. `shared` keeps it alive between the two calls.
    EXPECT_EQ(shared, ClipLibrary::load_shared(dir.file("animations.wclips")));
}

TEST(ClipLibraryTest, DamagedFilesAreRejectedWithoutReadingPastTheEnd) {
    std::vector<uint8_t> bytes = sample_library().encode();
    // Each proper prefix is tried, from no bytes to all but the last, so a cut inside any field
    // must be noticed. The complete data is left out because it is valid.
    for (size_t n = 0; n < bytes.size(); ++n) {
        LogCapture log;
        EXPECT_FALSE(ClipLibrary::decode(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)), "cut.wclips"))
            << n;
        EXPECT_TRUE(log.contains(LogLevel::Warning, "cut.wclips")) << n;
    }
    auto bad_version = bytes;
    bad_version[4] = 9;
    auto huge_track = bytes;
    // First clip: name "walk" (4 + 4 bytes) after the 12-byte header, then duration, fps, tracks.
    huge_track[12 + 8 + 8] = 0xff;
    // Together with the line above this sets bytes 28 and 29. Read low byte first, the count
    // becomes 65535 instead of 2, far more than the data could hold.
    huge_track[12 + 8 + 9] = 0xff;
    auto negative_duration = bytes;
    float minus = -1.0f;
    // Offset 20 is the 12-byte header plus 8 bytes for the name, where the duration starts.
    std::memcpy(negative_duration.data() + 20, &minus, 4);
    auto trailing = bytes;
    // The content is complete and valid here; the one byte left over is the reason to refuse it.
    trailing.push_back(1);
    auto bad_parent = bytes;   // the last joint's parent sits 16 bytes before the end
    // The parent index takes 4 bytes and the rest offset 12, which makes 16. A parent of 5 lies
    // outside a rig of two joints.
    bad_parent[bytes.size() - 16] = 5;
    struct Case { const char* what; std::vector<uint8_t> data; const char* reason; };
    const Case cases[] = {
        {"version", bad_version, "unsupported version"},
        {"track count", huge_track, "too many tracks"},
        {"duration", negative_duration, "bad duration"},
        {"trailing", trailing, "trailing"},
        {"rig parent", bad_parent, "bad parent"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(ClipLibrary::decode(c.data, "bad.wclips")) << c.what;
        // The reason is checked as well, so a case cannot pass by being refused for something
        // else.
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.reason)) << c.what;
    }
}

TEST(ClipLibraryTest, ApplyPosesJointsByName) {
    Skeleton sk;
    int root = sk.add_joint("joint_00");
    int arm = sk.add_joint("joint_01", root);
    int other = sk.add_joint("joint_02", arm);
    // This joint exists in the skeleton but not in the clip. Its unusual position would be lost if
    // `apply` reset joints that have no track.
    sk.set_joint_pose_position(other, Vec3(7, 0, 0));
    ClipLibrary lib = sample_library();
    EXPECT_TRUE(lib.apply("walk", 1.0f, sk));
    // The time 1.0 falls exactly on the second key, so the position can be compared without a
    // tolerance.
    EXPECT_EQ(sk.joint_pose_position(root), Vec3(1, 0, 0));
    EXPECT_EQ(sk.joint_pose_scale(arm), Vec3(2, 1, 1));
    EXPECT_EQ(sk.joint_pose_position(other), Vec3(7, 0, 0));   // no track: untouched
    EXPECT_FALSE(lib.apply("missing", 0.0f, sk));
}

TEST(SkeletonTest, GlobalPoseComposesParentsFirst) {
    Skeleton sk;
    int a = sk.add_joint("a");
    int b = sk.add_joint("b", a);
    int c = sk.add_joint("c", b);
    LogCapture log;
    int d = sk.add_joint("d", 7);   // unknown parent: a root, with a warning
    EXPECT_EQ(sk.joint_parent(d), -1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "d"));
    sk.set_joint_rest(b, Transform(Basis(1.0f), Vec3(0, 1, 0)));
    sk.set_joint_rest(c, Transform(Basis(1.0f), Vec3(0, 1, 0)));
    // The reset has to come before the rotation below, which it would otherwise wipe out.
    sk.reset_pose_to_rest();
    sk.set_joint_pose_rotation(a, glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    Transform gc = sk.joint_global_pose(c);
    // At rest `c` is two units up the y axis. Turning the root by 90 degrees about z carries +y to
    // -x, so (0, 2, 0) becomes (-2, 0, 0).
    EXPECT_NEAR(glm::distance(gc.origin, Vec3(-2, 0, 0)), 0.0f, 1e-5f);
    auto all = sk.global_poses();
    EXPECT_TRUE(all[size_t(c)].is_equal_approx(gc));
    // Posing leaves the rests alone, so `c` still rests at 1 + 1 = 2.
    EXPECT_EQ(sk.global_rests()[size_t(c)].origin, Vec3(0, 2, 0));
    EXPECT_EQ(sk.find_joint("c"), c);
    EXPECT_EQ(sk.find_joint("zz"), -1);
}

TEST(ClipLibraryTest, StoredFixturesStayReadable) {
    // Files written by an earlier build of the writers: a three-joint bar and its bend clip.
    auto mesh = MeshFile::load(testing_support::fixture("render/bar"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->surface_count(), 1);
    EXPECT_EQ(mesh->triangle_count(), 36u);
    // The last vertex is bound to joint 2, the end of the three-joint bar.
    EXPECT_EQ(mesh->surface(0).arrays.joints.back().x, 2);
    auto lib = ClipLibrary::load(testing_support::fixture("render/bar.wclips"));
    ASSERT_TRUE(lib);
    ASSERT_EQ(lib->rig().size(), 3u);
    Skeleton sk;
    lib->build_skeleton(sk);
    ASSERT_TRUE(lib->apply("bend", 1.0f, sk));
    // Two joints bent by 0.7 rad each: the tip joint's origin swings left of the y axis.
    Vec3 tip = sk.joint_global_pose(2).origin;
    // A joint's own turn does not move its origin, so the tip shows only the bend below it: one
    // unit straight up, then one unit turned by 0.7 rad, which ends near (-0.644, 1.765).
    EXPECT_NEAR(tip.x, -std::sin(0.7f), 1e-4f);
    EXPECT_NEAR(tip.y, 1.0f + std::cos(0.7f), 1e-4f);
}
