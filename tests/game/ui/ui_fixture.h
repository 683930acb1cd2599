#pragma once
// Shared set-up of the on-screen text tests: a content root in a temporary folder holding the
// bitmap-text assets the retro screens read, written here so that each is plain to see:
// - a glyph atlas of 16 x 16 cells whose glyph for code c is a frame around a 3 x 3 grid showing the
//   bits of c - 32 (the space is blank), so that every code looks different;
// - a frame strip, white along its outer edge and darker row by row, with a tick every 16 pixels;
// - a flicker table in which only 'A' shimmers, to 'B' and then 'C';
// - a label font description over the atlas;
// plus a fresh user folder, the null audio backend and a headless tree with a scene root "Level".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/sound_playback.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/render/image.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "text/game_localization.h"
#include "support/test_paths.h"
#include "text/original_game_font.h"

namespace woolbane::ui_test {

inline engine::Image glyph_atlas() {
    engine::Image atlas(256, 224, 0x00000000u);
    for (int code = 33; code <= 255; ++code) {
        const int cell = code - 32, ox = cell % 16 * 16, oy = cell / 16 * 16;
        for (int i = 0; i < 15; ++i) {
            for (int edge : {0, 14}) {
                atlas.set_pixel(ox + i, oy + edge, 0xffffffffu);
                atlas.set_pixel(ox + edge, oy + i, 0xffffffffu);
            }
        }
        for (int bit = 0; bit < 9; ++bit) {
            if (!((cell >> bit) & 1)) continue;
            const int bx = ox + 2 + bit % 3 * 4, by = oy + 2 + bit / 3 * 4;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) atlas.set_pixel(bx + x, by + y, 0xffffffffu);
        }
    }
    return atlas;
}

inline engine::Image frame_strip() {
    engine::Image strip(432, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 432; ++x) {
            const float shade = x % 16 == 0 ? 0.2f : 1.0f - float(y) / 8.0f;
            strip.set_color(x, y, engine::Color(shade, shade * 0.8f, shade * 0.6f, 1.0f));
        }
    }
    return strip;
}

inline nlohmann::json flicker_table() {
    nlohmann::json fwd = nlohmann::json::array(), rev = nlohmann::json::array();
    for (int c = 32; c <= 255; ++c) {
        fwd.push_back(c == 'A' ? int('B') : c);
        rev.push_back(c == 'A' ? int('C') : c);
    }
    return {{"variants", {{"Fwd", fwd}, {"Rev", rev}}}, {"sounds", nlohmann::json::object()}};
}

inline std::string label_font_description() {
    std::string text = "common lineHeight=17 base=15 scaleW=256 scaleH=224 pages=1\npage id=0 file=\"font.png\"\n";
    for (int code = 32; code <= 126; ++code) {
        const int cell = code - 32;
        text += "char id=" + std::to_string(code) + " x=" + std::to_string(cell % 16 * 16) + " y=" +
                std::to_string(cell / 16 * 16) + " width=15 height=15 xoffset=0 yoffset=0 xadvance=15 page=0\n";
    }
    return text;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path pause = std::filesystem::path(content_.path()) / "assets/ui/pause";
        std::filesystem::create_directories(pause);
        ASSERT_TRUE(glyph_atlas().save_png((pause / "font.png").string()));
        ASSERT_TRUE(frame_strip().save_png((pause / "frame.png").string()));
        std::ofstream(pause / "source.json") << flicker_table().dump();
        std::ofstream(pause / "original_font.fnt") << label_font_description();
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
        OriginalGameFont::reset_for_tests();
        engine::TextureCache::clear();
        engine::AudioServer::init(engine::AudioDriver::Null);
        tree = std::make_unique<engine::SceneTree>();
        tree->service<engine::AudioService>();
        auto scene = std::make_unique<engine::Node>("Level");
        level = scene.get();
        tree->set_current_scene(std::move(scene));
    }
    void TearDown() override {
        tree.reset();
        OriginalGameFont::reset_for_tests();
        GameLocalization::reset_for_tests();
        engine::TextureCache::clear();
        engine::AudioServer::shutdown();
        engine::UserData::set_root_for_tests("");
    }
    void frames(int n, double delta) {
        for (int i = 0; i < n; ++i) tree->advance(delta);
    }

    testing_support::TempDir content_;
    testing_support::TempDir user_;
    std::unique_ptr<engine::SceneTree> tree;
    engine::Node* level = nullptr;
};

// A voice whose clock the test sets: playing or not, at a position, of a length.
class FakeVoice : public engine::Node, public engine::SoundPlayback {
public:
    FakeVoice() : engine::Node("Voice") {}
    bool is_playing() const override { return playing; }
    double playback_position() const override { return playing ? position : 0.0; }
    double stream_length() const override { return length; }
    bool has_sound() const override { return length > 0.0; }

    bool playing = false;
    double position = 0.0;
    double length = 0.0;
};

}  // namespace woolbane::ui_test
