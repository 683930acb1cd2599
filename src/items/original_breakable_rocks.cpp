// OriginalBreakableRocks: a heap that crumbles once under a blast.
#include "items/original_breakable_rocks.h"

#include <functional>

#include "data/original_solid_builder.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/collision_object.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {

// Takes the heap one way, from whole through crumbling to gone. Once ready it poses the model
// whole and builds its shapes from the definition. A blast just sets flags and zeroes the timer;
// process then samples the crumbling clip by that timer, and at the clip's end hides the model and
// switches the shapes off. A checkpoint load jumps straight to one of the two ends, with no
// crumbling in between.
void for_each_body(engine::Node& node, const std::function<void(engine::CollisionObject&)>& fn) {
    if (auto* body = dynamic_cast<engine::CollisionObject*>(&node)) fn(*body);
    for (const auto& child : node.children()) for_each_body(*child, fn);
}

}  // namespace

OriginalBreakableRocks::OriginalBreakableRocks(std::string name) : engine::StaticBody(std::move(name)) {}

void OriginalBreakableRocks::apply_settings(const nlohmann::json& settings) {
    engine::StaticBody::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "visual_scene", visual_scene, *this);
    // A definition that is not a record counts as none (the start warns of it).
    if (settings.contains("definition")) definition = settings["definition"].is_object() ? settings["definition"] : nlohmann::json::object();
}

OriginalCinematicActor* OriginalBreakableRocks::visual() const {
    return dynamic_cast<OriginalCinematicActor*>(visual_.get());
}

void OriginalBreakableRocks::on_ready() {
    engine::StaticBody::on_ready();
    add_to_group(BlastTarget::GROUP);
    std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(visual_scene);
    model->set_name(VISUAL_NAME);
    visual_ = add_child(std::move(model));
    if (OriginalCinematicActor* heap = visual()) heap->sample_animation(WHOLE_CLIP, 0.0);
    // The boxes stand at the heap's own origin: the level build places the heap itself.
    const bool has_record = definition.is_object() && definition.value("class_name", std::string()) == SOLID_CLASS &&
                            definition.contains("boxes");
    // The model and the blast group are already in place here, so a heap without a record still
    // shows and still crumbles.
    if (!has_record) {
        engine::Log::warning("Breakable rocks " + name() + ": no \"" + SOLID_CLASS +
                             "\" record of its resource in solid_boxes.json; the heap has no collision");
        return;
    }
    // Only the copy gets a zero position; definition keeps its own. The shapes become children and
    // follow the heap's transform, so a position left in the record would shift them a second
    // time.
    nlohmann::json record = definition;
    record["position"] = nlohmann::json::array({0, 0, 0});
    std::unique_ptr<engine::Node3D> collision =
        OriginalSolidBuilder::make(nlohmann::json::array({std::move(record)}), {}, "solid_boxes.json (" + name() + ")");
    collision->set_name(COLLISION_NAME);
    add_child(std::move(collision));
}

// Without a model or the clip this is 0.0, so process finishes the heap on its first step after
// the blast.
double OriginalBreakableRocks::crumble_length() const {
    const OriginalCinematicActor* heap = visual();
    const RigClip* clip = heap ? heap->rig().clip(CRUMBLE_CLIP) : nullptr;
    return clip ? clip->duration : 0.0;
}

bool OriginalBreakableRocks::has_collision() const {
    bool any = false;
    // The walk takes a mutable node, hence the cast; the callback only reads the shapes.
    for_each_body(const_cast<OriginalBreakableRocks&>(*this), [&](engine::CollisionObject& body) {
        for (int s = 0; s < body.shape_count(); ++s) any = any || !body.is_shape_disabled(s);
    });
    return any;
}

// In a tree the change is deferred, so has_collision() still gives the old answer until the call
// runs. The weak reference turns that call into nothing if the heap is freed first.
void OriginalBreakableRocks::set_collision(bool enabled) {
    engine::WeakRef<engine::Node> self(this);
    auto apply = [self, enabled] {
        if (engine::Node* heap = self.get())
            for_each_body(*heap, [enabled](engine::CollisionObject& body) {
                for (int s = 0; s < body.shape_count(); ++s) body.set_shape_disabled(s, !enabled);
            });
    };
    if (engine::SceneTree* t = tree()) t->call_deferred(this, apply);
    else apply();
}

void OriginalBreakableRocks::on_blast(const engine::Vec3&) {
    // A second blast must not set the timer back, or a half-crumbled heap would start over.
    if (broken_) return;
    broken_ = true;
    gone_ = false;
    elapsed_ = 0.0;
}

void OriginalBreakableRocks::process(double delta) {
    if (!broken_ || gone_) return;
    elapsed_ += delta;
    if (OriginalCinematicActor* heap = visual()) heap->sample_animation(CRUMBLE_CLIP, elapsed_);
    if (elapsed_ < crumble_length()) return;
    gone_ = true;
    if (engine::Node* heap = visual_.get()) heap->set_visible(false);
    set_collision(false);
}

// Both flags take the same value, so process has nothing to do afterwards. A heap restored as
// broken comes back fully crumbled, even if its clip was still running when broken() was read.
void OriginalBreakableRocks::restore_saved_state(bool was_broken) {
    broken_ = was_broken;
    gone_ = was_broken;
    elapsed_ = was_broken ? crumble_length() : 0.0;
    if (OriginalCinematicActor* heap = visual()) {
        heap->set_visible(!was_broken);
        heap->sample_animation(was_broken ? CRUMBLE_CLIP : WHOLE_CLIP, elapsed_);
    }
    set_collision(!was_broken);
}

std::optional<int64_t> OriginalBreakableRocks::definition_resource() const {
    return definition.contains("res") ? engine::JsonAccess::as_int(definition["res"]) : std::nullopt;
}

}  // namespace woolbane
