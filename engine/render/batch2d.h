#pragma once
// Batch2D: screen-space triangles that share a texture, filter, blend and material; what screen
// layers hand the renderer. Positions are window pixels with (0, 0) at the top left.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/shader.h"

namespace engine {

class Texture;
class ShaderMaterial;

struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct Batch2D {
    std::shared_ptr<Texture> texture;            // nullptr: plain colour
    std::shared_ptr<ShaderMaterial> material;    // nullptr: the default screen shader
    bool linear_filter = false;
    BlendMode blend = BlendMode::Alpha;
    std::vector<Vertex2D> vertices;              // triangles, three vertices each

    bool compatible(const Batch2D& o) const {
        return texture == o.texture && material == o.material && linear_filter == o.linear_filter && blend == o.blend;
    }
};

}  // namespace engine
