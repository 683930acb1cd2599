// WorldEnvironment: registration and scene settings.
#include "engine/render/world_environment.h"

#include <nlohmann/json.hpp>

#include "engine/scene/settings_reader.h"

namespace engine {

// Puts a node's Environment at the disposal of its world's RenderScene: the node registers on
// entering the tree and withdraws on exit or destruction. The link is reset on exit, so the
// destructor finds no scene to withdraw from twice.
WorldEnvironment::~WorldEnvironment() {
    if (RenderScene* s = link_.get()) s->remove_environment(this);
}

void WorldEnvironment::on_enter_tree() {
    Node::on_enter_tree();
    if (RenderScene* s = link_.join(*this)) s->add_environment(this);
}

void WorldEnvironment::on_exit_tree() {
    if (RenderScene* s = link_.get()) s->remove_environment(this);
    link_.reset();
    Node::on_exit_tree();
}

void WorldEnvironment::apply_settings(const nlohmann::json& settings) {
    Node::apply_settings(settings);
    // Edits a copy and swaps it in at the end, so holders of the earlier shared pointer keep their
    // old values and must call environment() again to see the new ones.
    auto env = std::make_shared<Environment>(environment_ ? *environment_ : Environment());
    Color c;
    if (SettingsReader::read_color(settings, "background_color", c, *this)) {
        env->background = Environment::Background::Color;
        env->background_color = c;
    }
    SettingsReader::read_color(settings, "ambient_color", env->ambient_color, *this);
    SettingsReader::read_float(settings, "ambient_energy", env->ambient_energy, *this);
    environment_ = std::move(env);
}

}  // namespace engine
