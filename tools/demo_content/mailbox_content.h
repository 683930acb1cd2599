#pragma once
// What the demo levels' mailboxes share: the mailbox's and the delivery box's models and records, the
// sounds of the drop and of a box opening, the camera shot that looks from an eye at a point, and the
// read-merge-write of a level's data file that the mailbox content adds itself to.
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tools/demo_content/demo_shapes.h"

namespace demo::mailbox {

inline constexpr const char* MAILBOX_DIRECTORY = "assets/models/mailbox";
inline constexpr const char* BOX_DIRECTORY = "assets/models/delivery_box";
inline constexpr const char* DROP_SOUND = "251";       // the mailbox's, as the delivery starts
inline constexpr const char* BOX_OPEN_SOUND = "252";   // the box model's cue as it opens
inline constexpr const char* DROP_SOUND_FILE = "assets/audio/sfx/mailbox_clang.wav";
inline constexpr const char* BOX_OPEN_SOUND_FILE = "assets/audio/sfx/box_open.wav";
inline constexpr int WAIT_MS = 1500;   // "0x34": the wolf waits a little after its strike
inline constexpr float FOCAL = 640.0f;   // a 62-degree view

// The mailbox's collision: its post and box, 0.44 m wide, 0.5 m deep and 1.4 m high.
inline json mailbox_boxes() { return json::array({raw_box(Vec3(-0.22f, 0, -0.25f), Vec3(0.22f, 1.4f, 0.25f), 0)}); }

// The shared delivery box: a 0.5 m crate standing on its origin.
inline json box_record() {
    return {{"directory", BOX_DIRECTORY}, {"boxes", json::array({raw_box(Vec3(-0.25f, 0, -0.25f), Vec3(0.25f, 0.5f, 0.25f))})}};
}

inline void add_sounds(json& sounds) {
    sounds[DROP_SOUND] = DROP_SOUND_FILE;
    sounds[BOX_OPEN_SOUND] = BOX_OPEN_SOUND_FILE;
}

// A fixed shot from `eye` toward `target` (world metres): the eye in raw centimetres, the turn in
// 4096ths of a turn as the game applies it (pitch and roll negated).
inline json camera_shot(const Vec3& eye, const Vec3& target) {
    const Vec3 d = glm::normalize(target - eye);
    const float yaw = std::atan2(-d.x, -d.z), pitch = std::asin(d.y);
    const float units = 4096.0f / engine::TAU;
    return {{"eye", {std::lround(eye.x * 100), std::lround(-eye.y * 100), std::lround(-eye.z * 100)}},
            {"rotation", {std::lround(-pitch * units), std::lround(yaw * units), 0}},
            {"focal", FOCAL}};
}

inline json read_json(const std::filesystem::path& path, json fallback) {
    std::ifstream in(path);
    json doc = json::parse(in, nullptr, false);
    return doc.is_discarded() || doc.type() != fallback.type() ? fallback : doc;
}

}  // namespace demo::mailbox
