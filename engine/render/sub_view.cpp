// SubView: own world, size and registration with the renderer's list of views.
#include "engine/render/sub_view.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/render/render_scene.h"
#include "engine/render/view_registry.h"
#include "engine/scene/settings_reader.h"
#include "engine/scene/world3d.h"

namespace engine {

// Gives a node its own world and an output texture, and keeps both at one size. set_size clamps
// the size, then passes it to the texture and to the world's RenderScene. Entering the tree puts
// the view in the ViewRegistry and leaving takes it out. After a draw, rendered marks the texture
// and retires a Once view.
SubView::SubView() { init(); }

SubView::SubView(std::string name) : Node(std::move(name)) { init(); }

void SubView::init() {
    // The world must be set before set_size, which reaches through own_world() to its RenderScene.
    set_own_world(std::make_unique<World3D>());
    set_size(size_);
}

SubView::~SubView() = default;

void SubView::set_size(glm::ivec2 size) {
    size_ = glm::clamp(size, glm::ivec2(1), glm::ivec2(8192));
    texture_->set_size(size_.x, size_.y);
    own_world()->ext<RenderScene>().set_viewport_size(Vec2(size_));
}

void SubView::rendered() {
    texture_->mark_rendered();
    if (update_mode_ == UpdateMode::Once) update_mode_ = UpdateMode::Disabled;
}

void SubView::on_enter_tree() {
    Node::on_enter_tree();
    tree()->service<ViewRegistry>().add(this);
}

void SubView::on_exit_tree() {
    // Only looks the registry up, so leaving the tree also works when there is none.
    if (auto* reg = tree()->find_service<ViewRegistry>()) reg->remove(this);
    Node::on_exit_tree();
}

void SubView::apply_settings(const nlohmann::json& settings) {
    Node::apply_settings(settings);
    if (settings.is_object() && settings.contains("size")) {
        const auto& s = settings["size"];
        // Checked as 64-bit values before narrowing to int. A size such as [0, 512] is warned
        // about and the old size stays, where set_size would clamp it.
        if (s.is_array() && s.size() == 2 && s[0].is_number_integer() && s[1].is_number_integer() &&
            s[0].get<int64_t>() >= 1 && s[0].get<int64_t>() <= 8192 && s[1].get<int64_t>() >= 1 &&
            s[1].get<int64_t>() <= 8192)
            set_size({int(s[0].get<int64_t>()), int(s[1].get<int64_t>())});
        else
            SettingsReader::warn(*this, "size", "expected [width, height] from 1 to 8192");
    }
    SettingsReader::read_bool(settings, "transparent_bg", transparent_, *this);
}

}  // namespace engine
