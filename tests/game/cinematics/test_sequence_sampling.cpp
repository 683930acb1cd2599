// Sequence files: what each record says at a time, the sound events of the actors' clips, and the
// checks that keep bad keys, records and durations out.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "cinematics/sequence_file.h"
#include "cinematics/sequence_sampling.h"
#include "cinematics/sequence_sound_events.h"
#include "engine/core/log.h"

namespace woolbane {
namespace {

using engine::Vec3;
using nlohmann::json;

SequenceRecord record(SequenceOpcode opcode, std::vector<SequenceKey> keys) { return {opcode, std::move(keys)}; }

constexpr double UNIT = 2.0 * 3.14159265358979323846 / 4096.0;

TEST(SequenceSamplingTest, KeysMixOnlyFromAnInterpolatingKeyAndHoldOtherwise) {
    // Raw x 0 -> 400 cm between 0 s and 2 s: world x 0 -> 4 m.
    const auto moving = [](int first_mode) {
        return record(SequenceOpcode::POSITION, {{0.0, first_mode, {0, 0, 0}}, {2.0, 0, {400, 0, 0}}});
    };
    const SequenceRecord late = record(SequenceOpcode::POSITION, {{1.0, 2, {100, 0, 0}}, {3.0, 0, {300, 0, 0}}});
    struct Case {
        const char* what;
        SequenceRecord rec;
        double t;
        float world_x;
    };
    const Case cases[] = {
        {"a quarter of the way at 0.5 s", moving(2), 0.5, 1.0f},
        {"the end key at 2 s", moving(2), 2.0, 4.0f},
        {"past the last key", moving(2), 9.0, 4.0f},
        {"a held key keeps its value until the next", moving(0), 1.9, 0.0f},
        {"a held key gives way at the next key", moving(0), 2.0, 4.0f},
        {"before the first key, its value unmixed", late, 0.5, 1.0f},
    };
    for (const Case& c : cases) {
        const Vec3 p = SequenceSampling::position(c.rec, c.t);
        EXPECT_NEAR(p.x, c.world_x, 1e-5) << c.what;
    }
    // Raw y down and z mirrored.
    const Vec3 p = SequenceSampling::position(record(SequenceOpcode::POSITION, {{0.0, 0, {0, -250, 50}}}), 0.0);
    EXPECT_NEAR(p.y, 2.5f, 1e-5);
    EXPECT_NEAR(p.z, -0.5f, 1e-5);
}

TEST(SequenceSamplingTest, VisibilityKeysToggleFromTheirStartingState) {
    const std::vector<SequenceKey> keys = {{1.0, 0, {}}, {3.0, 0, {}}};
    struct Case {
        double t;
        bool shown_first;    // opcode 4
        bool hidden_first;   // opcode 5
    };
    const Case cases[] = {{0.5, true, false}, {1.0, false, true}, {2.0, false, true}, {3.5, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(SequenceSampling::shown(record(SequenceOpcode::SHOWN_FIRST, keys), c.t), c.shown_first) << c.t;
        EXPECT_EQ(SequenceSampling::shown(record(SequenceOpcode::HIDDEN_FIRST, keys), c.t), c.hidden_first) << c.t;
    }
}

TEST(SequenceSamplingTest, FocalValuesGiveTheVerticalViewAngle) {
    struct Case {
        double focal;
        double degrees;
    };
    const double at_f1 = 2.0 * std::atan(192.0) * 180.0 / 3.14159265358979323846;
    const Case cases[] = {{768, 53.1301}, {3, at_f1}, {0, at_f1}, {-50, at_f1}, {4, 2.0 * std::atan(96.0) * 180.0 / 3.14159265358979323846}};
    for (const Case& c : cases) EXPECT_NEAR(SequenceSampling::field_of_view_of_focal(c.focal), c.degrees, 1e-3) << c.focal;
    // Mixed between keys before the floor: 512 -> 1024 halfway is 768.
    const SequenceRecord zoom = record(SequenceOpcode::FOCAL, {{0.0, 2, {512}}, {1.0, 0, {1024}}});
    EXPECT_NEAR(SequenceSampling::field_of_view(zoom, 0.5), 53.1301, 1e-3);
}

TEST(SequenceSamplingTest, RotationsTakeTheShortArcAndTheirSignsPerTarget) {
    const SequenceRecord wrap = record(SequenceOpcode::ROTATION, {{0.0, 2, {4095, 0, 0}}, {1.0, 0, {1, 0, 0}}});
    // Halfway from 4095 to 1 by the short arc is a whole turn, not half a turn.
    EXPECT_NEAR(SequenceSampling::angles(wrap, 0.5).x, 4096 * UNIT, 1e-4);
    EXPECT_NEAR(SequenceSampling::angles(wrap, 0.25).x, 4095.5 * UNIT, 1e-4);
    const SequenceRecord back = record(SequenceOpcode::ROTATION, {{0.0, 2, {1, 0, 0}}, {1.0, 0, {4095, 0, 0}}});
    EXPECT_NEAR(SequenceSampling::angles(back, 0.5).x, 0.0, 1e-4);

    const Vec3 a(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(SequenceSampling::camera_rotation(a), Vec3(-0.1f, 0.2f, -0.3f));
    EXPECT_EQ(SequenceSampling::actor_rotation(a), Vec3(0.1f, -0.2f, -0.3f));
}

TEST(SequenceSamplingTest, AClipRestartsAtEachKey) {
    const SequenceRecord clips = record(SequenceOpcode::CLIP, {{0.0, 0, {1}}, {2.0, 0, {2 | 0x8000}}});
    EXPECT_DOUBLE_EQ(SequenceSampling::clip(clips, 1.5).time, 1.5);
    EXPECT_DOUBLE_EQ(SequenceSampling::clip(clips, 2.5).time, 0.5);
    SequenceActorEntry actor;
    actor.animation_ids = {{1, "walk"}, {2, "sit"}};
    const std::string* name = SequenceFile::clip_name(actor, SequenceSampling::clip(clips, 2.5).clip_value);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "sit");   // bit 15 is ignored
    EXPECT_EQ(SequenceFile::clip_name(actor, 7), nullptr);
}

// ------------------------------------------------------------------------------------------------
// Sound events

struct CueRig {
    RigClip clip;
    const RigClip* find(const std::string&, const std::string& name) const { return name == "step" ? &clip : nullptr; }
};

SequenceFile one_actor_file(double duration, std::vector<SequenceKey> clip_keys) {
    SequenceFile file;
    file.duration = duration;
    SequenceActorEntry actor;
    actor.directory = "m";
    actor.name = "Actor";
    actor.animation_ids = {{1, "step"}, {2, "none"}};
    file.actors["2:7"] = actor;
    SequenceTrack track;
    track.selector = 2;
    track.index = 7;
    track.key = "2:7";
    track.records.push_back(record(SequenceOpcode::CLIP, std::move(clip_keys)));
    file.tracks.push_back(track);
    return file;
}

std::vector<double> event_times(const SequenceFile& file, double clip_length, double cue_time) {
    CueRig rig;
    rig.clip.duration = clip_length;
    rig.clip.sound_cues = {{cue_time, 9}};
    std::vector<double> times;
    const auto events = SequenceSoundEvents::build(file, [&](const std::string& a, const std::string& c) { return rig.find(a, c); });
    EXPECT_TRUE(events.has_value());
    for (const SequenceSoundEvent& e : events.value_or(std::vector<SequenceSoundEvent>{})) {
        EXPECT_EQ(e.actor, "2:7");
        EXPECT_EQ(e.id, 9);
        times.push_back(e.time);
    }
    return times;
}

TEST(SequenceSoundEventsTest, ACueSoundsInEveryRepetitionThatFitsItsKey) {
    // A 0.5 s clip on a key at 2 s whose next key is at 3.2 s: 2.4 and 2.9 s, not 3.4 s.
    const SequenceFile file = one_actor_file(10.0, {{2.0, 0, {1}}, {3.2, 0, {2}}});
    const std::vector<double> times = event_times(file, 0.5, 0.4);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 2.4, 1e-9);
    EXPECT_NEAR(times[1], 2.9, 1e-9);
}

TEST(SequenceSoundEventsTest, TheLastKeyRunsToTheEndAndNoCueLiesBeyondIt) {
    // The last key plays until 1.01 s, but a cue after the duration (1 s) is dropped.
    const SequenceFile file = one_actor_file(1.0, {{0.0, 0, {1}}});
    const std::vector<double> times = event_times(file, 0.3, 0.25);
    EXPECT_EQ(times, (std::vector<double>{0.25, 0.55, 0.85}));
    // A cue exactly at the end still sounds.
    EXPECT_EQ(event_times(one_actor_file(1.0, {{0.5, 0, {1}}}), 0.25, 0.5), (std::vector<double>{1.0}));
}

TEST(SequenceSoundEventsTest, AClipWithoutLengthFiresItsCuesOncePerKey) {
    for (double length : {0.0, 0.0005}) {
        const SequenceFile file = one_actor_file(20.0, {{1.0, 0, {1}}, {15.0, 0, {1}}});
        EXPECT_EQ(event_times(file, length, 0.0), (std::vector<double>{1.0, 15.0})) << length;
    }
}

TEST(SequenceSoundEventsTest, TheClockIntervalIsOpenBelowAndClosedAbove) {
    const std::vector<SequenceSoundEvent> events = {{0.0, "a", 1}, {0.5, "a", 2}, {1.0, "a", 3}};
    std::vector<int> fired;
    SequenceSoundEvents::between(events, -0.001, 0.0, [&](const SequenceSoundEvent& e) { fired.push_back(e.id); });
    SequenceSoundEvents::between(events, 0.0, 0.5, [&](const SequenceSoundEvent& e) { fired.push_back(e.id); });
    SequenceSoundEvents::between(events, 0.5, 0.9, [&](const SequenceSoundEvent& e) { fired.push_back(e.id); });
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
}

// ------------------------------------------------------------------------------------------------
// The file's checks

json good_file() {
    return json::parse(R"({
        "duration": 4.0,
        "actors": {"2:7": {"directory": "m", "name": "Wolf", "model": 0, "animation_ids": {"1": "walk"}}},
        "tracks": [
            {"selector": 0, "index": 0, "records": [
                {"opcode": 1, "keys": [{"time": 0, "mode": 2, "value": [0, 0, 0]}, {"time": 4, "mode": 0, "value": [1, 2, 3]}]},
                {"opcode": 6, "keys": [{"time": 0, "mode": 0, "value": [768]}]}]},
            {"selector": 2, "index": 7, "records": [{"opcode": 3, "keys": [{"time": 0, "mode": 0, "value": [1]}]}]}],
        "sounds": {"9": "sounds/step.wav"},
        "trigger": {"min": [0, 0, 0], "max": [100, 100, 100]},
        "cine_id": 2
    })");
}

TEST(SequenceFileTest, ASoundFileReadsWhole) {
    engine::LogCapture log;
    const auto file = SequenceFile::from_json(good_file(), "seq.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    EXPECT_DOUBLE_EQ(file->duration, 4.0);
    ASSERT_EQ(file->tracks.size(), 2u);
    EXPECT_EQ(file->tracks[1].key, "2:7");
    EXPECT_EQ(file->tracks[0].records[0].keys.size(), 2u);
    EXPECT_EQ(file->actors.at("2:7").animation_ids.at(1), "walk");
    EXPECT_EQ(file->sounds.at(9), "sounds/step.wav");
    EXPECT_TRUE(file->trigger);
    EXPECT_EQ(file->cine_id, 2);
}

TEST(SequenceFileTest, ABadDurationRefusesTheFile) {
    const json missing = json::object();
    for (const json& duration : {missing, json("4"), json(0), json(-1), json(1e300), json(nullptr)}) {
        json doc = good_file();
        if (duration == missing) doc.erase("duration");
        else doc["duration"] = duration;
        engine::LogCapture log;
        EXPECT_FALSE(SequenceFile::from_json(doc, "seq.json")) << duration.dump();
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1) << duration.dump();
        EXPECT_TRUE(log.contains("duration")) << duration.dump();
    }
    EXPECT_FALSE(SequenceFile::from_json(json::array(), "seq.json"));
}

TEST(SequenceFileTest, BadKeysAndRecordsAreDroppedOneByOne) {
    struct Case {
        const char* what;
        json track;              // the camera track's records replaced by [good, this]
        size_t records;          // records kept
        size_t keys_of_second;   // keys kept in the second record
    };
    const json good_key = {{"time", 1}, {"mode", 0}, {"value", {1, 2, 3}}};
    const auto with_key = [&](int opcode, json key) { return json{{"opcode", opcode}, {"keys", {good_key, key}}}; };
    const Case cases[] = {
        {"a position of two numbers", with_key(1, {{"time", 2}, {"value", {1, 2}}}), 2, 1},
        {"a rotation of four numbers", with_key(2, {{"time", 2}, {"value", {1, 2, 3, 4}}}), 2, 1},
        {"a time that is text", with_key(1, {{"time", "2"}, {"value", {1, 2, 3}}}), 2, 1},
        {"a value that is not finite", with_key(1, {{"time", 2}, {"value", {1, "x", 3}}}), 2, 1},
        {"a clip id with a fraction", json{{"opcode", 3}, {"keys", {{{"time", 0}, {"value", {1}}}, {{"time", 1}, {"value", {1.5}}}}}}, 2, 1},
        {"a clip id out of range", json{{"opcode", 3}, {"keys", {{{"time", 0}, {"value", {1}}}, {{"time", 1}, {"value", {70000}}}}}}, 2, 1},
        {"an unknown opcode", json{{"opcode", 9}, {"keys", json::array()}}, 1, 0},
        {"a record that is not an object", json(3), 1, 0},
    };
    for (const Case& c : cases) {
        json doc = good_file();
        doc["tracks"][0]["records"] = {{{"opcode", 6}, {"keys", {{{"time", 0}, {"value", {768}}}}}}, c.track};
        engine::LogCapture log;
        const auto file = SequenceFile::from_json(doc, "seq.json");
        ASSERT_TRUE(file) << c.what;
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1) << c.what;
        ASSERT_EQ(file->tracks[0].records.size(), c.records) << c.what;
        if (c.records == 2) {
            EXPECT_EQ(file->tracks[0].records[1].keys.size(), c.keys_of_second) << c.what;
        }
        EXPECT_EQ(file->tracks.size(), 2u) << c.what;
    }
    // A track without its numbers goes alone; a bad actor or sound too.
    json doc = good_file();
    doc["tracks"].push_back({{"selector", "2"}, {"index", 1}});
    doc["actors"]["2:8"] = {{"name", "no folder"}};
    doc["sounds"]["x"] = "a.wav";
    doc["trigger"] = {{"min", {0, 0}}, {"max", {1, 1, 1}}};
    engine::LogCapture log;
    const auto file = SequenceFile::from_json(doc, "seq.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 4);
    EXPECT_EQ(file->tracks.size(), 2u);
    EXPECT_EQ(file->actors.size(), 1u);
    EXPECT_EQ(file->sounds.size(), 1u);
    EXPECT_FALSE(file->trigger);
}

}  // namespace
}  // namespace woolbane
