#pragma once
// WorldEnvironment: the node that gives its world an Environment (the first one in the world wins).
#include <memory>

#include "engine/render/environment.h"
#include "engine/render/render_scene.h"
#include "engine/scene/node.h"

namespace engine {

class WorldEnvironment : public Node {
public:
    using Node::Node;
    ~WorldEnvironment() override;
    const char* type_name() const override { return "WorldEnvironment"; }

    const std::shared_ptr<Environment>& environment() const { return environment_; }
    void set_environment(std::shared_ptr<Environment> env) { environment_ = std::move(env); }

    // "background_color": [r, g, b(, a)] (0..1) switches the background to that colour;
    // "ambient_color", "ambient_energy".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    std::shared_ptr<Environment> environment_ = std::make_shared<Environment>();
    RenderSceneLink link_;
};

}  // namespace engine
