#pragma once
// DrawItem: one surface to draw in a view, as collected from the render scene; ViewInfo: the camera
// data objects need to place themselves (billboards) and to be culled.
#include <string>

#include "engine/core/math.h"

namespace engine {

class Mesh;
class Material;
class Node;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int surface = 0;
    const Material* material = nullptr;
    const Node* node = nullptr;
    Mat4 model{1.0f};
    Vec4 uv_rect{0, 0, 1, 1};       // uv offset (xy) and scale (zw); sprites use it for regions and flips
    Color modulate{1.0f};
    int priority = 0;
    bool transparent = false;
    float depth = 0.0f;              // distance along the view direction, for sorting
};

struct ViewInfo {
    Transform camera;                // the camera's global transform
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec2 size{1280, 720};
};

}  // namespace engine
