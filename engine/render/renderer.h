#pragma once
// Renderer: the drawing back end. The GL renderer draws through OpenGL 3.3; the null renderer only
// records what it was asked to draw (headless runs and tests). A frame is: begin_frame, the views
// (sub-views first, then the main world), the screen layers in order, end_frame.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/batch2d.h"
#include "engine/render/draw_item.h"
#include "engine/render/image.h"
#include "engine/render/pixel_rect.h"

namespace engine {

class ViewTexture;
struct Environment;

struct ViewSetup {
    std::string name;                  // "main", or the sub-view's node path
    ViewTexture* target = nullptr;     // nullptr: the window
    glm::ivec2 size{1, 1};
    std::string camera;                // the current camera's node name; "" when the world has none
    ViewInfo view;
    Color clear_color{0.3f, 0.3f, 0.3f, 1.0f};
    Color ambient{1.0f};
    std::vector<DrawItem> items;       // culled and ordered
    // The window's pixels the screen layers leave to be seen (a view of the window only); nullopt:
    // all of them. The view is cleared whole but drawn only there.
    std::optional<PixelRect> visible;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    virtual void begin_frame(glm::ivec2 window_size) = 0;
    virtual void draw_view(const ViewSetup& view) = 0;
    virtual void draw_layer(int layer, const std::vector<Batch2D>& batches) = 0;
    virtual void end_frame() = 0;
    // The window's picture as drawn by the last frame (row 0 at the top); nullopt without pixels.
    virtual std::optional<Image> read_pixels() = 0;
    // False when what a frame draws goes nowhere (the null renderer while nothing records it): the
    // caller may then leave the views and layers unbuilt.
    virtual bool draws_frames() const { return true; }
};

class World3D;
// The view of `world` from its current camera, at `size`, with its environment's background.
ViewSetup make_view_setup(World3D& world, glm::ivec2 size, std::string name, ViewTexture* target = nullptr,
                          bool transparent = false);
// What make_view_setup tells the world of its view's size, for frames that build no view.
void set_view_size(World3D& world, glm::ivec2 size);

}  // namespace engine
