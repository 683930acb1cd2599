#pragma once
// SubView: an off-screen 3D view with a world of its own (its subtree draws there, apart from the
// main world), rendered into a texture that screen drawing can show.
#include <memory>

#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace engine {

class SubView : public Node {
public:
    enum class UpdateMode { Disabled, Once, Always };

    SubView();
    explicit SubView(std::string name);
    ~SubView() override;
    const char* type_name() const override { return "SubView"; }

    glm::ivec2 size() const { return size_; }
    void set_size(glm::ivec2 size);
    bool transparent_background() const { return transparent_; }
    void set_transparent_background(bool on) { transparent_ = on; }
    UpdateMode update_mode() const { return update_mode_; }
    void set_update_mode(UpdateMode m) { update_mode_ = m; }

    const std::shared_ptr<ViewTexture>& texture() const { return texture_; }

    // Whether the renderer should draw it this frame; a Once view turns Disabled after its render.
    bool wants_render() const { return update_mode_ != UpdateMode::Disabled && is_visible_in_tree(); }
    void rendered();

    // "size": [w, h], "transparent_bg": bool.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    void init();
    glm::ivec2 size_{512, 512};
    bool transparent_ = false;
    UpdateMode update_mode_ = UpdateMode::Always;
    std::shared_ptr<ViewTexture> texture_ = std::make_shared<ViewTexture>();
};

}  // namespace engine
