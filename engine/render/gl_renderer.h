#pragma once
// GlRenderer: the OpenGL 3.3 core back end. Needs a current context (Window::create). The frame is
// drawn straight into the window's back buffer, where read_pixels finds it until it is shown; with
// keep_frame_copy on it is drawn into an off-screen buffer the size of the window and copied to the
// window at end_frame, so that read_pixels can read the last frame after it was shown.
#include <memory>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/shell_cache.h"

namespace engine {

class Shader;

class GlRenderer : public Renderer {
public:
    // nullptr (with a warning) when the context is not 3.3 core or the screen shader cannot be built.
    // Builds the screen shader's programs and those of the shaders every level draws.
    static std::unique_ptr<GlRenderer> create();
    ~GlRenderer() override;

    const char* name() const override { return "gl"; }
    void begin_frame(glm::ivec2 window_size) override;
    void draw_view(const ViewSetup& view) override;
    void draw_layer(int layer, const std::vector<Batch2D>& batches) override;
    void end_frame() override;
    std::optional<Image> read_pixels() override;

    // For a picture of the last frame after the window showed it (a screenshot at the end of a run).
    void keep_frame_copy(bool keep);
    // While on, drawing reaches one pixel only: a pass that builds the GPU copies and shader programs
    // of what it draws, and the driver's code for their states, at little cost. Every draw after it
    // covers that pixel again.
    void set_warming_up(bool on);
    // Closed shells found ahead (while the window opened), used as the warm-up uploads their meshes;
    // dropped when the warm-up ends.
    void adopt_shells(ShellCache shells);
    // Builds the build of each shader with none of its switches on (what a material at rest draws
    // with), unless it is built already: a scene's shaders for what it shows only later (a menu's
    // background, the puffs of a run) are then ready before they first show.
    void prepare_plain_builds(const std::vector<std::shared_ptr<Shader>>& shaders);
    // Shader programs built so far (tests).
    int program_count() const;

    int draw_calls_last_frame() const;
    // Waits until the GPU has done everything asked so far (benchmarks).
    void finish();

private:
    GlRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
