#pragma once
// Material: what a surface is drawn with. ShaderMaterial is the engine's one concrete kind; the base
// exists so that code can ask "is this a shader material" with dynamic_cast.
#include <memory>

namespace engine {

class Material {
public:
    virtual ~Material() = default;
    // Lower draws first; ties keep opaque surfaces before transparent ones.
    int render_priority() const { return render_priority_; }
    void set_render_priority(int p) { render_priority_ = p; }
    virtual std::shared_ptr<Material> duplicate_material() const = 0;

protected:
    int render_priority_ = 0;
};

}  // namespace engine
