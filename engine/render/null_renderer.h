#pragma once
// NullRenderer: the renderer of headless runs. It touches no window or GPU and records what it is
// asked to draw, so tests can assert on it; while recording is off (as in a headless run, where no
// one looks) the render module builds it no views at all.
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

struct RecordedDraw {
    std::string node;       // node name
    std::string mesh;       // mesh resource path ("" for meshes made in code)
    std::string surface;    // surface name
    std::string shader;     // shader path of the material ("" without a shader material)
    int priority = 0;
    bool transparent = false;
};

struct RecordedView {
    std::string name;
    glm::ivec2 size{0};
    std::string camera;
    Color clear_color{0.0f};
    std::optional<PixelRect> visible;   // ViewSetup::visible
    std::vector<RecordedDraw> draws;
};

struct RecordedLayer {
    int layer = 0;
    int batches = 0;
    int triangles = 0;
};

class NullRenderer : public Renderer {
public:
    const char* name() const override { return "null"; }
    void begin_frame(glm::ivec2 window_size) override;
    void draw_view(const ViewSetup& view) override;
    void draw_layer(int layer, const std::vector<Batch2D>& batches) override;
    void end_frame() override { ++frames_; }
    std::optional<Image> read_pixels() override { return std::nullopt; }
    bool draws_frames() const override { return recording_; }
    void set_recording(bool on) { recording_ = on; }

    // What the last begun frame drew.
    const std::vector<RecordedView>& views() const { return views_; }
    const RecordedView* view(const std::string& name) const;
    const std::vector<RecordedLayer>& layers() const { return layers_; }
    glm::ivec2 window_size() const { return window_size_; }
    int frames() const { return frames_; }

private:
    std::vector<RecordedView> views_;
    std::vector<RecordedLayer> layers_;
    glm::ivec2 window_size_{0};
    int frames_ = 0;
    bool recording_ = false;
};

}  // namespace engine
