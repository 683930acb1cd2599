// OriginalLanguageWheel: the wheel's data, its entry movement and easing, Quillo's loop, the caption,
// its keys and the hand-over to the studio.
#include "shell/original_language_wheel.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "models/original_cinematic_actor.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/font_text.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_event_key.h"
#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "data/game_space.h"
#include "text/game_localization.h"
#include "shell/language_menu.h"
#include "save/save_files.h"
#include "shell/optional_statistics.h"
#include "shell/plain_screen.h"

namespace woolbane {

namespace {
// The two caps bound the loops of read_source. Its messages spell out 64 and 16 in words of their
// own, so a changed cap needs a changed message.
constexpr size_t MAX_LANGUAGES = 64;
constexpr size_t MAX_ACTORS = 16;
// Bounds the position in metres and also the yaw in radians.
constexpr double MAX_COORDINATE = 1.0e4;
const engine::Color CAPTION_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color CAPTION_OUTLINE_COLOR{0.0f, 0.0f, 0.0f, 1.0f};

// The cast gives nullptr when the singleton is absent or of another type. Callers test for that:
// the scene changes then go straight to the tree, and the start-up reveal is skipped.
LanguageMenu* language_menu(const engine::SceneTree& tree) {
    return dynamic_cast<LanguageMenu*>(tree.singleton(LanguageMenu::NODE_NAME));
}

engine::Quat euler_quat(const engine::Vec3& euler) {
    return engine::math::basis_to_quat(engine::math::basis_from_euler(euler));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] data and geometry

std::optional<OriginalLanguageWheel::Source> OriginalLanguageWheel::read_source(const std::string& path) {
    // The fields are read in turn while `r` remembers a failure, and the verdict falls at the end.
    // A source is therefore returned whole or not at all, and build() need not check the fields
    // again.
    const std::optional<nlohmann::json> doc = engine::JsonAccess::read_resource(path);
    if (!doc) return std::nullopt;   // read_resource warned
    engine::FieldReader r(*doc, path);
    Source source;
    if (const nlohmann::json* order = r.get_array("order")) {
        if (order->empty() || order->size() > MAX_LANGUAGES) r.fail("order", "must hold 1 to 64 language codes");
        // The r.ok() in the condition ends the loop at the first bad code, and keeps it from
        // starting when the size check has failed.
        for (size_t i = 0; r.ok() && i < order->size(); ++i) {
            const std::optional<std::string> code = engine::JsonAccess::as_string((*order)[i]);
            if (!code || code->empty()) r.fail("order[" + std::to_string(i) + "]", "must be a language code");
            else source.order.push_back(*code);
        }
    }
    if (const nlohmann::json* actors = r.get_array("actors")) {
        if (actors->size() > MAX_ACTORS) r.fail("actors", "must hold at most 16 actors");
        for (size_t i = 0; r.ok() && i < actors->size(); ++i) {
            engine::FieldReader a = r.element("actors", i);
            ActorRecord actor;
            actor.directory = a.get_string("directory");
            actor.position = a.get_vec3("position", MAX_COORDINATE);
            actor.yaw = float(a.get_number("yaw", -MAX_COORDINATE, MAX_COORDINATE));
            actor.class_id = int(a.get_int("class", 0, 1 << 20));
            if (r.ok()) source.actors.push_back(std::move(actor));
        }
    }
    source.music = r.get_string("music");
    if (!r.ok()) {
        r.warn();
        return std::nullopt;
    }
    return source;
}

// fmod keeps the sign of its first operand and gives a result strictly between -2 pi and 2 pi, so
// one correction by a full turn is enough. From face 0 (-pi/2) to face 3 (pi) the difference is 3
// pi/2, which becomes -pi/2: a quarter turn back instead of three forward.
double OriginalLanguageWheel::shortest_angle(double from, double to) {
    constexpr double pi = std::numbers::pi;
    double d = std::fmod(to - from, 2.0 * pi);
    if (d > pi) d -= 2.0 * pi;
    if (d < -pi) d += 2.0 * pi;
    return d;
}

// Walks the rig's vertices and puts each one through the matrices the skin last computed, so the
// box belongs to that pose. A caller that wants another pose has to sample it first, as
// place_camera() does.
engine::Aabb OriginalLanguageWheel::actor_bounds(const OriginalCinematicActor& actor) {
    const ModelRig& rig = actor.rig();
    const engine::Transform placement =
        actor.skeleton ? actor.skeleton->global_transform() : actor.global_transform();
    const LegacySkinRenderer* skin = actor.legacy_skin.get();
    std::optional<engine::Aabb> box;
    for (const auto& [name, surface] : rig.surfaces) {
        for (size_t i = 0; i < surface.verts.size(); ++i) {
            // The skin takes rest vertices in export space to the skeleton's world-oriented space.
            const engine::Vec3& rest = surface.verts[i];
            // A vertex with no bone entry, or with a negative one, counts as bound to joint 0.
            const size_t joint = i < surface.bones.size() ? size_t(std::max(surface.bones[i], 0)) : 0;
            // The joint is checked against both arrays before either is indexed. Without a skin,
            // or with a joint outside them, the rest vertex is only converted to game space.
            engine::Vec3 p = skin && joint < skin->last_matrices.size() && joint < skin->inverse_rests.size()
                                 ? (skin->last_matrices[joint] * skin->inverse_rests[joint]).xform(rest)
                                 : GameSpace::from_export(rest);
            p = placement.xform(p);
            // The first vertex starts a box of zero size. Starting from a default box could draw a
            // point into the result that belongs to no vertex.
            box = box ? box->expand(p) : engine::Aabb(p, engine::Vec3(0.0f));
        }
    }
    // A model without vertices gives a zero-size box at its own origin, so callers always get a
    // usable centre.
    return box.value_or(engine::Aabb(placement.origin, engine::Vec3(0.0f)));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] start

OriginalLanguageWheel::OriginalLanguageWheel() : engine::Node3D(TYPE_NAME), next_scene(SaveFiles::STUDIO_SCENE) {
    set_process_mode(engine::ProcessMode::Always);
}

OriginalLanguageWheel::~OriginalLanguageWheel() = default;

// Defined here because the header only forward-declares the actor type. Both accessors give
// nullptr when no model of that class was loaded.
OriginalCinematicActor* OriginalLanguageWheel::wheel_actor() const { return wheel_.get(); }
OriginalCinematicActor* OriginalLanguageWheel::quillo_actor() const { return quillo_.get(); }

// Ends in one of three ways: handing over because a language is saved, leaving because the data is
// bad, or building the wheel. ensure() comes first because language_selected here and the locale
// in build() are read after it.
void OriginalLanguageWheel::on_ready() {
    GameLocalization::ensure();
    if (!modal && GameLocalization::language_selected) {
        hand_over_saved();
        return;
    }
    // The modal wheel is handed its keys by the overlay, so that each press acts once.
    if (modal) set_process_input(false);
    const std::optional<Source> source = read_source();
    if (!source) {
        // Without faces there is nothing to choose: the player goes on with no language saved.
        engine::Log::warning("OriginalLanguageWheel: no wheel data; going on to the studio without a language");
        order_.clear();
        // Zero means "leave now": the next process() calls leave() without the confirm delay. The
        // empty order makes turn() and confirm() refuse until then, and built_ stays false, so
        // nothing is posed.
        leave_in_ = 0.0;
        set_process(true);
        return;
    }
    build(*source);
    tree()->service<engine::Input>().set_mouse_mode(engine::MouseMode::Visible);
    if (modal) return;
    if (LanguageMenu* menu = language_menu(*tree())) {
        // The consent dialog is opened from the callback, not here, so it follows the reveal. The
        // callback captures the menu alone and does not depend on this wheel.
        menu->reveal_startup([menu] {
            if (OptionalStatistics* consent = menu->statistics()) consent->open_if_needed();
        });
    }
}

void OriginalLanguageWheel::hand_over_saved() {
    // Nothing has been built, so frames and keys are switched off until the deferred change
    // replaces the scene.
    set_process(false);
    set_process_input(false);
    const std::string path = next_scene;
    // on_ready() is still running in the scene that is to be replaced, so the change waits until
    // the call has finished. The path is captured by value.
    tree()->call_deferred(this, [this, path] {
        if (LanguageMenu* menu = language_menu(*tree())) menu->enter_saved_startup(path);
        else tree()->change_scene(path);
    });
}

void OriginalLanguageWheel::build(const Source& source) {
    order_ = source.order;
    const auto current = std::find(order_.begin(), order_.end(), GameLocalization::locale);
    // A locale that is not among the faces starts the wheel at face 0.
    selected_ = current == order_.end() ? 0 : int(current - order_.begin());

    for (const ActorRecord& record : source.actors) {
        std::unique_ptr<engine::Node> made = OriginalCinematicActor::instantiate_model(record.directory + "/worn");
        // `actor` stays valid after `made` is moved into add_child(): ownership passes to the
        // tree, the object itself stays where it is.
        auto* actor = dynamic_cast<OriginalCinematicActor*>(made.get());
        if (!actor) {
            engine::Log::warning("OriginalLanguageWheel: '" + record.directory + "/worn' is not a model; skipped");
            // One bad model does not stop the wheel. The methods that use wheel_ and quillo_
            // therefore check them for nullptr.
            continue;
        }
        actor->set_position(record.position);
        actor->set_rotation(engine::Vec3(0.0f, record.yaw, 0.0f));
        add_child(std::move(made));
        // With two records of the same class the later one is kept here, and the earlier one stays
        // in the scene without being posed each frame.
        if (record.class_id == WHEEL_CLASS) wheel_ = actor;
        else if (record.class_id == QUILLO_CLASS) quillo_ = actor;
        else {
            base_ = actor;
            // The base is posed once, at the clip's start; process() moves only the wheel and
            // Quillo.
            actor->sample_animation(ENTRY_CLIP, 0.0);
        }
    }

    auto* music = add_new_child<engine::AudioPlayer>("Music");
    if (auto stream = engine::AudioStream::load(source.music)) {
        // The loop flag is set on a duplicate, which leaves the loaded stream as it was. If
        // loading fails, the player node stays silent and the wheel works on.
        std::shared_ptr<engine::AudioStream> looped = stream->duplicate();
        looped->set_loop(true);
        music->set_stream(std::move(looped));
        music->set_volume_db(MUSIC_DB);
        music->play();
    }
    music_ = music;

    if (auto mesh = engine::MeshCache::load(SCENERY_PATH)) add_new_child<engine::MeshInstance>("Scenery")->set_mesh(std::move(mesh));
    auto* camera = add_new_child<engine::Camera>("Camera");
    camera->set_fov(CAMERA_FOV);
    camera->make_current();
    camera_ = camera;
    // Needs the actors and camera_ in place. It leaves both models at the end of the entry clip;
    // the first process() poses them again from elapsed_.
    place_camera();
    start_entry();

    auto* caption = add_new_child<engine::CanvasLayer>("Caption");
    caption->set_layer(CAPTION_LAYER);
    // Reads caption_text_ at each draw, so update_caption() only has to replace the string.
    caption->add_new_child<engine::CanvasItem>("Text")->set_draw_callback([this](engine::Canvas& canvas) {
        const std::shared_ptr<engine::TrueTypeFont> font = PlainScreen::font();
        if (!font) return;
        const float line_height = font->metrics(CAPTION_TEXT_SIZE).line_height;
        std::vector<std::u32string> lines;
        std::u32string line;
        // A line is stored when its newline is met, and std::exchange empties the buffer for the
        // next one. The last line has no newline and is added after the loop: "Name\nhint" gives
        // two lines.
        for (char32_t c : engine::BitmapFont::decode_utf8(caption_text_)) {
            if (c == U'\n') lines.push_back(std::exchange(line, {}));
            else line.push_back(c);
        }
        lines.push_back(line);
        const float band_top = canvas.size().y - CAPTION_HEIGHT;
        // Centres the block of lines in the band. Two lines of height 36 leave 100 - 72 = 28, so
        // the first starts 14 below the band's top.
        float y = band_top + (CAPTION_HEIGHT - line_height * float(lines.size())) * 0.5f;
        for (const std::u32string& l : lines) {
            const float x = std::round((canvas.size().x - font->line_width(l, CAPTION_TEXT_SIZE)) * 0.5f);
            // The outline is the line drawn 16 times on a circle of radius 4, a step every 22.5
            // degrees, with the white text last so that it lies on top. Step 2 is at 45 degrees: 4
            // * 0.707 = 2.83, rounded to an offset of (3, 3).
            for (int step = 0; step < 16; ++step) {
                const float a = engine::TAU * float(step) / 16.0f;
                const engine::Vec2 offset(std::round(CAPTION_OUTLINE * std::cos(a)), std::round(CAPTION_OUTLINE * std::sin(a)));
                engine::FontText::draw_line(canvas, *font, engine::Vec2(x, y) + offset, l, CAPTION_TEXT_SIZE, CAPTION_OUTLINE_COLOR);
            }
            engine::FontText::draw_line(canvas, *font, engine::Vec2(x, y), l, CAPTION_TEXT_SIZE, CAPTION_COLOR);
            y += line_height;
        }
    });
    caption_ = caption;
    update_caption();
    // Set last, because it opens the way for posing, for keys and for asks_for_language().
    built_ = true;
}

// Aims at the middle of the wheel and Quillo as they stand when the entry ends, so the fixed
// camera frames the resting picture and not the first frame. With neither model it looks at the
// world origin.
void OriginalLanguageWheel::place_camera() {
    OriginalCinematicActor* wheel = wheel_.get();
    OriginalCinematicActor* quillo = quillo_.get();
    engine::Camera* camera = camera_.get();
    if (!camera) return;
    std::optional<engine::Aabb> bounds;
    for (OriginalCinematicActor* actor : {wheel, quillo}) {
        if (!actor) continue;
        actor->sample_animation(ENTRY_CLIP, clip_duration(actor, ENTRY_CLIP));
        const engine::Aabb b = actor_bounds(*actor);
        bounds = bounds ? bounds->merge(b) : b;
    }
    const engine::Vec3 centre = bounds ? bounds->center() : engine::Vec3(0.0f);
    camera->set_position(centre + CAMERA_OFFSET);
    camera->look_at(centre);
}

void OriginalLanguageWheel::start_entry() {
    // Without a wheel, or without the clip or joint, the end rotation stays zero and the angles
    // are still defined.
    if (OriginalCinematicActor* wheel = wheel_.get()) end_rotation_ = last_frame_rotation(*wheel, ENTRY_CLIP, WHEEL_JOINT);
    // Wheel angles run opposite to the joint's x rotation, which is why pose_wheel() negates them
    // again when it writes the joint.
    entry_end_angle_ = -double(end_rotation_.x);
    // The whole correction is present from the first frame, so the clip itself carries the chosen
    // face to the front. If the clip ends at angle 0 and face 2 is selected, the target is pi -
    // pi/2 = pi/2 and the offset is pi/2.
    entry_angle_offset_ = shortest_angle(entry_end_angle_, target_angle(selected_));
    angle_ = entry_end_angle_ + entry_angle_offset_;
}

// Zero for a missing actor or clip, which makes the posing methods skip that stage.
double OriginalLanguageWheel::clip_duration(const OriginalCinematicActor* actor, const std::string& clip) const {
    if (!actor) return 0.0;
    const RigClip* c = actor->rig().clip(clip);
    return c ? c->duration : 0.0;
}

engine::Vec3 OriginalLanguageWheel::last_frame_rotation(const OriginalCinematicActor& actor, const std::string& clip,
                                                        int joint) const {
    const RigClip* c = actor.rig().clip(clip);
    if (!c || c->frames.empty() || size_t(joint) >= c->frames.back().joint_rotations.size()) return engine::Vec3(0.0f);
    return c->frames.back().joint_rotations[size_t(joint)];
}

// ---------------------------------------------------------------------------------------------
// [SECTION] every frame

void OriginalLanguageWheel::process(double delta) {
    if (built_) {
        elapsed_ += delta;
        pose_wheel(delta);
        pose_quillo();
    }
    if (leave_in_ >= 0.0) {
        // Clamped at 0 because a negative value means that no departure is pending; a refused
        // leave() then finds 0 again in the next frame.
        leave_in_ = std::max(0.0, leave_in_ - delta);
        // A change refused while another transition runs is asked for again next frame.
        if (leave_in_ <= 0.0 && leave()) leave_in_ = -1.0;
    }
}

void OriginalLanguageWheel::pose_wheel(double delta) {
    OriginalCinematicActor* wheel = wheel_.get();
    const double duration = clip_duration(wheel, ENTRY_CLIP);
    // At 60 frames a second the share is 8/60, about 0.13 of the remaining angle. From 0.125 s
    // upward it is capped at 1, so a long frame lands on the target instead of overshooting it.
    const double ease = std::min(1.0, TURN_RATE * delta);
    const double target = target_angle(selected_);
    // Must come before the joint is read or written, since sampling sets the pose from the clip.
    // After the entry it holds the clip's last frame, and only WHEEL_JOINT is overridden below.
    if (wheel) wheel->sample_animation(ENTRY_CLIP, std::min(elapsed_, duration));
    engine::Quat rotation;
    if (elapsed_ < duration) {
        // A turn during the entry is folded into the entry movement.
        const double wanted = shortest_angle(entry_end_angle_, target);
        entry_angle_offset_ += shortest_angle(entry_angle_offset_, wanted) * ease;
        // angle_ is kept up to date during the entry so that the other branch takes over from the
        // same angle without a jump. It is also updated before the skeleton check, so the angle
        // advances even when there is no joint to turn.
        angle_ = entry_end_angle_ + entry_angle_offset_;
        if (!wheel || !wheel->skeleton || wheel->skeleton->joint_count() <= WHEEL_JOINT) return;
        const engine::Quat clip_rotation = wheel->skeleton->joint_pose_rotation(WHEEL_JOINT);
        rotation = clip_rotation * euler_quat(engine::Vec3(float(-entry_angle_offset_), 0.0f, 0.0f));
    } else {
        // angle_ may run beyond -pi..pi over several turns; shortest_angle() reduces the
        // difference each time.
        angle_ += shortest_angle(angle_, target) * ease;
        if (!wheel || !wheel->skeleton || wheel->skeleton->joint_count() <= WHEEL_JOINT) return;
        // The y and z parts come from the clip's last frame and stay constant, so only the x part
        // turns the wheel.
        const engine::Basis rx = engine::math::basis_from_axis_angle(engine::Vec3(1, 0, 0), float(-angle_));
        const engine::Basis ry = engine::math::basis_from_axis_angle(engine::Vec3(0, 1, 0), end_rotation_.y);
        const engine::Basis rz = engine::math::basis_from_axis_angle(engine::Vec3(0, 0, 1), -end_rotation_.z);
        rotation = engine::math::basis_to_quat(rz * rx * ry);
    }
    wheel->skeleton->set_joint_pose_rotation(WHEEL_JOINT, rotation);
    // The joint was changed after sampling, so the skin has to be computed again for the turned
    // wheel to show.
    if (wheel->legacy_skin) wheel->legacy_skin->update_pose();
}

void OriginalLanguageWheel::pose_quillo() {
    OriginalCinematicActor* quillo = quillo_.get();
    if (!quillo) return;
    const double entry = clip_duration(quillo, ENTRY_CLIP);
    if (elapsed_ < entry) {
        quillo_clip_ = ENTRY_CLIP;
        quillo_time_ = elapsed_;
    } else {
        const double a = clip_duration(quillo, QUILLO_LOOP_A);
        const double b = clip_duration(quillo, QUILLO_LOOP_B);
        // Time after the entry wraps over both loop clips together. With an entry of 2 s and loops
        // of 3 s and 1 s, 9.5 s gives fmod(7.5, 4) = 3.5, which is the second clip at 0.5 s. The
        // test avoids fmod by zero when both clips are missing.
        const double t = a + b > 0.0 ? std::fmod(elapsed_ - entry, a + b) : 0.0;
        if (t < a) {
            quillo_clip_ = QUILLO_LOOP_A;
            quillo_time_ = t;
        } else {
            quillo_clip_ = QUILLO_LOOP_B;
            quillo_time_ = t - a;
        }
    }
    quillo->sample_animation(quillo_clip_, quillo_time_);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] choosing

void OriginalLanguageWheel::turn(int direction) {
    if (confirming_ || order_.empty()) return;
    const int count = int(order_.size());
    // The remainder in C++ keeps the sign, hence the added count. With 5 faces, -1 from face 0
    // gives -1 % 5 = -1, then 4. Only the selection changes here; pose_wheel() does the movement.
    selected_ = ((selected_ + direction) % count + count) % count;
    update_caption();
}

bool OriginalLanguageWheel::confirm(bool navigate) {
    if (confirming_ || order_.empty()) return false;
    // A choice that cannot be saved still holds for this run (the settings file says why, once).
    const std::string& code = order_[size_t(selected_)];
    GameLocalization::ensure();
    // Refused before confirming_ is set, so the player can still turn to another face.
    if (!GameLocalization::has_language(code)) return false;
    GameLocalization::select(code);
    // Nothing in this class clears the flag again: from here on turn() and further confirms are
    // refused.
    confirming_ = true;
    // Without `navigate` the countdown stays off, and going on is left to the caller.
    if (navigate) leave_in_ = CONFIRM_DELAY;
    return true;
}

bool OriginalLanguageWheel::leave() {
    if (modal) {
        closed.emit();
        return true;
    }
    // Outside a tree there is nothing to change; true ends the requests from process().
    if (!tree()) return true;
    const std::string path = next_scene;
    // The menu's answer is passed on, and false makes process() ask again in the next frame.
    if (LanguageMenu* menu = language_menu(*tree())) return menu->change_scene(path);
    // Without the menu a failed load is logged and still counts as done, so the warning is not
    // repeated every frame.
    if (!tree()->change_scene(path)) engine::Log::warning("OriginalLanguageWheel: the scene '" + path + "' could not be loaded");
    return true;
}

void OriginalLanguageWheel::update_caption() {
    std::string name;
    if (!order_.empty()) {
        const std::string& code = order_[size_t(selected_)];
        // contains() is asked before the subscript, so a missing key is never looked up. One arm
        // is a temporary, so the expression yields a value of its own, which the const reference
        // keeps alive to the end of the block.
        const nlohmann::json& languages = GameLocalization::manifest.is_object() && GameLocalization::manifest.contains("languages")
                                              ? GameLocalization::manifest["languages"]
                                              : nlohmann::json::object();
        if (languages.is_object() && languages.contains(code) && languages[code].is_object())
            name = engine::JsonAccess::as_string(languages[code].value("name", nlohmann::json())).value_or(code);
        else
            name = code;
    }
    // The name falls back to the language code when the manifest has no usable entry. The newline
    // makes the hint the caption's second line.
    caption_text_ = name + "\n" + CAPTION_HINT;
}

void OriginalLanguageWheel::on_unhandled_input(engine::InputEvent& event) {
    const auto* key = dynamic_cast<const engine::InputEventKey*>(&event);
    // Releases, key repeats and keys before the wheel is built are left for others.
    if (!key || !key->pressed || key->echo || !built_) return;
    if (LanguageMenu* menu = language_menu(*tree()); menu && menu->transitioning()) return;
    using engine::Key;
    const Key k = key->key_or_physical();
    bool used = true;
    if (k == Key::Left || k == Key::A) turn(-1);
    else if (k == Key::Right || k == Key::D) turn(1);
    else if (k == Key::Enter || k == Key::E || k == Key::Space) confirm();
    else if (modal && (k == Key::Escape || k == Key::F5)) closed.emit();
    else used = false;
    // A wheel key counts as used even when turn() or confirm() refused it, so it does not reach
    // anything behind the wheel. Escape and F5 are taken only by the modal wheel.
    if (used) {
        event.accept();
        tree()->set_input_as_handled();
    }
}

}  // namespace woolbane
