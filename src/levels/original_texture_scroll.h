#pragma once
// OriginalTextureScroll: animates the scrolling rows of a level's texture pages (water, lava, belts)
// 60 ticks a second, and places the level's water spray emitters. It works from the moment it is
// attached under a level root, on the root's folder ("data/texture_scroll.json",
// "textures/page_%d.png", optional "data/effects.json"), and only on the meshes present then.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace engine { class MeshInstance; }

namespace woolbane {

class OriginalTextureScroll : public engine::Node {
public:
    static constexpr const char* TYPE_NAME = "OriginalTextureScroll";
    static constexpr const char* REGIONS_FILE = "data/texture_scroll.json";
    static constexpr const char* EFFECTS_FILE = "data/effects.json";
    static constexpr const char* SPRAY_NAME = "WaterSpray";
    static constexpr double TICKS_PER_SECOND = 60.0;
    static constexpr int SPRAY_CAPACITY = 16;
    static constexpr int MAX_PAGE = 4095;
    static constexpr int MAX_STEP = 4096;

    struct Region {
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0;   // texels
        int step = 0;                              // rows toward larger y per tick, may be negative
    };
    struct Page {
        engine::Image source;                      // the still picture
        engine::Image working;                     // the scrolled picture
        std::shared_ptr<engine::ImageTexture> texture;
    };

    explicit OriginalTextureScroll(std::string name = "TextureScroll");
    const char* type_name() const override { return TYPE_NAME; }

    // The level folder; empty takes the parent level root's `asset_directory` when attached.
    std::string asset_directory;

    // Advances the rows by whole ticks (process() calls it with the ticks its gathered time holds).
    void advance(int64_t tick_count);
    // Row r of a region of height h shows source row (r - shift) mod h, shift = ticks * step mod h.
    static int region_shift(int64_t ticks, int step, int height);

    int64_t ticks = 0;
    const std::vector<Region>& regions() const { return regions_; }
    const std::map<int, Page>& pages() const { return pages_; }
    // "textures/page_<n>.png" of the folder.
    std::string page_path(int page) const;

    void apply_settings(const nlohmann::json& settings) override;   // "asset_directory"

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void set_up();
    void read_regions();
    void load_pages();
    void bind_materials(engine::Node* below);
    void bind_instance(engine::MeshInstance& instance);
    void make_sprays();
    void scroll_region(const Region& region, Page& page) const;

    std::vector<Region> regions_;
    std::map<int, Page> pages_;
    double gathered_ = 0.0;   // ticks' worth of time not yet advanced
    bool set_up_ = false;
};

}  // namespace woolbane
