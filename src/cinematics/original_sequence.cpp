// OriginalSequence: building the movie, starting, the frame, sampling, the sound events, skipping,
// finishing, switching files and the language change.
#include "cinematics/original_sequence.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include <nlohmann/json.hpp>

#include "models/original_cinematic_actor.h"
#include "cinematics/original_framing.h"
#include "cinematics/sequence_sampling.h"
#include "engine/scene/node_cast.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/render/render_scene.h"
#include "engine/scene/settings_reader.h"
#include "engine/scene/world3d.h"
#include "text/game_localization.h"
#include "contracts/wolf_contract.h"
#include "contracts/wolf_movie_contract.h"

namespace woolbane {

using engine::Vec3;

OriginalSequence::OriginalSequence(std::string name)
    : engine::Node(std::move(name)), sound_pool_(std::make_unique<SequenceSoundPool>(*this)) {}

OriginalSequence::~OriginalSequence() = default;

void OriginalSequence::apply_settings(const nlohmann::json& settings) {
    engine::Node::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "sequence_path", sequence_path, *this);
    engine::SettingsReader::read_bool(settings, "allow_skip", allow_skip, *this);
    engine::SettingsReader::read_bool(settings, "apply_empty_visibility_defaults", apply_empty_visibility_defaults, *this);
    float delay = float(skip_input_delay);
    if (engine::SettingsReader::read_float(settings, "skip_input_delay", delay, *this)) skip_input_delay = delay;
    std::string kind = camera_kind;
    if (engine::SettingsReader::read_string(settings, "camera_kind", kind, *this)) {
        if (kind == OriginalCameraCatalog::AUTOMATIC || OriginalCameraCatalog::is_kind(kind)) camera_kind = kind;
        else engine::SettingsReader::warn(*this, "camera_kind", "must be \"automatic\" or a camera kind");
    }
    std::string transition = return_transition;
    if (engine::SettingsReader::read_string(settings, "return_transition", transition, *this)) {
        if (transition == OriginalCameraCatalog::AUTOMATIC || transition == OriginalCameraCatalog::TRANSITION_NONE ||
            transition == OriginalCameraCatalog::TRANSITION_IRIS)
            return_transition = transition;
        else engine::SettingsReader::warn(*this, "return_transition", "must be \"automatic\", \"none\" or \"iris\"");
    }
}

// ------------------------------------------------------------------------------------------------
// Building

void OriginalSequence::on_enter_tree() {
    if (built_) return;
    built_ = true;
    kind_automatic_ = camera_kind == OriginalCameraCatalog::AUTOMATIC;
    transition_automatic_ = return_transition == OriginalCameraCatalog::AUTOMATIC;
    follow_descriptor();
    load_file();
    build();
    rebuild_sound_events();
}

void OriginalSequence::follow_descriptor() {
    camera_descriptor_ = OriginalCameraCatalog::sequence(sequence_path);
    if (kind_automatic_) camera_kind = camera_descriptor_.kind;
    if (transition_automatic_) return_transition = camera_descriptor_.return_transition;
}

void OriginalSequence::load_file() {
    data_ = SequenceFile::from_json(GameLocalization::load_data(sequence_path), sequence_path);
}

void OriginalSequence::build() {
    camera_ = engine::WeakRef<engine::Camera>(add_new_child<engine::Camera>(CAMERA_NAME));
    auto* layer = add_new_child<engine::CanvasLayer>(FRAMING_LAYER_NAME);
    layer->set_layer(FRAMING_LAYER);
    framing_layer_ = engine::WeakRef<engine::CanvasLayer>(layer);
    auto* framing = layer->add_new_child<OriginalFraming>();
    framing->set_visible(false);
    framing_ = engine::WeakRef<OriginalFraming>(framing);
    voice_player_ = engine::WeakRef<engine::AudioPlayer>(add_new_child<engine::AudioPlayer>(VOICE_PLAYER_NAME));
    if (!data_) return;
    engine::CappedWarnings warnings(sequence_path);
    for (const auto& [key, entry] : data_->actors) {
        std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(entry.directory + "/worn");
        auto* node = dynamic_cast<engine::Node3D*>(model.get());
        if (!node) {
            const std::string& actor_key = key;
            const std::string& directory = entry.directory;
            warnings.warn("Sequence actor skipped", [&] {
                return sequence_path + ": actor " + actor_key + ": the model of " + directory + " is not a 3D object (actor skipped)";
            });
            continue;
        }
        model.release();
        node->set_name(entry.name);
        add_child(std::unique_ptr<engine::Node>(node));
        if (auto* actor = dynamic_cast<OriginalCinematicActor*>(node)) actor->movie_visibility(false);
        else node->set_visible(false);
        actors_[key] = engine::WeakRef<engine::Node3D>(node);
    }
}

void OriginalSequence::rebuild_sound_events() {
    sound_events_.clear();
    if (!data_) return;
    auto events = SequenceSoundEvents::build(*data_, [this](const std::string& key, const std::string& clip) -> const RigClip* {
        auto* model = dynamic_cast<OriginalCinematicActor*>(actor(key));
        return model ? model->rig().clip(clip) : nullptr;
    });
    if (!events) {
        engine::Log::warning(sequence_path + ": the clips of its tracks ask for more than " +
                             std::to_string(SequenceSoundEvents::MAX_EVENTS) + " sound events; the movie cannot play");
        data_.reset();
        return;
    }
    sound_events_ = std::move(*events);
}

engine::Node3D* OriginalSequence::actor(const std::string& key) const {
    const auto it = actors_.find(key);
    return it == actors_.end() ? nullptr : it->second.get();
}

// ------------------------------------------------------------------------------------------------
// The wolf

void OriginalSequence::bind_player(engine::Node* actor) {
    auto* node = dynamic_cast<engine::Node3D*>(actor);
    if (actor && (!node || !dynamic_cast<WolfContract*>(actor) || !dynamic_cast<WolfMovieContract*>(actor))) {
        engine::Log::warning(name() + ": " + actor->name() + " is not the wolf; the movie has no one to play with");
        node = nullptr;
    }
    player_ = engine::WeakRef<engine::Node3D>(node);
}

WolfContract* OriginalSequence::wolf() const { return engine::node_cast<WolfContract>(player_.get()); }

WolfMovieContract* OriginalSequence::wolf_movie() const { return dynamic_cast<WolfMovieContract*>(player_.get()); }

engine::Camera* OriginalSequence::current_camera() const {
    engine::World3D* w = world();
    auto* scene = w ? w->find_ext<engine::RenderScene>() : nullptr;
    return scene ? scene->current_camera() : nullptr;
}

// ------------------------------------------------------------------------------------------------
// Starting

bool OriginalSequence::start_sequence(bool replay) {
    WolfContract* wolf_rules = wolf();
    if (playing_ || (played_ && !replay) || !wolf_rules || !data_) return false;
    if (wolf_rules->fade_remaining() > 0.0f || wolf_rules->current_state() == WolfState::PIT_FALL) return false;

    playing_ = true;
    played_ = true;
    elapsed_ = 0.0;
    save_and_hide_for_start();
    if (engine::Camera* movie = camera()) movie->make_current();
    if (OriginalFraming* mask = framing()) mask->set_visible(true);
    for (const auto& [key, ref] : actors_) {
        if (auto* model = dynamic_cast<OriginalCinematicActor*>(ref.get())) model->idle_clip.clear();
    }
    sample(0.0);
    fire_sound_events(START_EVENTS_AFTER, 0.0);
    started.emit();
    start_voice(0.0);
    return true;
}

void OriginalSequence::save_and_hide_for_start() {
    engine::Node3D* node = wolf_node();
    WolfContract& rules = *wolf();
    WolfMovieContract& movie = *wolf_movie();
    saved_ = Saved{};
    saved_.position = node->global_position();
    saved_.camera = engine::WeakRef<engine::Camera>(current_camera());
    saved_.physics = node->is_physics_processing();
    saved_.visible = node->visible();
    saved_.item_wheel = engine::WeakRef<engine::Node>(movie.item_wheel());
    if (engine::Node* wheel = saved_.item_wheel.get()) saved_.item_wheel_visible = wheel->visible();

    rules.interrupt_actions();
    rules.set_cinematic_controls_locked(true);
    node->set_physics_process(false);
    movie.hold_still_for_movie();
    node->set_visible(false);
    if (engine::Node* wheel = saved_.item_wheel.get()) wheel->set_visible(false);

    if (engine::Node* beside = surroundings()) {
        if (engine::Node* duck = beside->find_child(DUCK_NODE); duck && duck->visible()) {
            duck->set_visible(false);
            saved_.hidden.emplace_back(duck);
        }
        if (engine::Node* hud = beside->find_child(HUD_NODE)) {
            saved_.hud = engine::WeakRef<engine::Node>(hud);
            saved_.hud_visible = hud->visible();
            hud->set_visible(false);
        }
    }
}

void OriginalSequence::give_wolf_back() {
    engine::Node3D* node = wolf_node();
    WolfContract* rules = wolf();
    if (!playing_ || !node || !rules) return;
    rules->set_cinematic_controls_locked(false);
    node->set_physics_process(saved_.physics);
    node->set_visible(saved_.visible);
    if (engine::Node* wheel = saved_.item_wheel.get()) wheel->set_visible(saved_.item_wheel_visible);
}

void OriginalSequence::start_voice(double from) {
    engine::AudioPlayer* voice = voice_player();
    if (!voice || !data_ || data_->voice_path.empty()) return;
    voice->set_stream_path(data_->voice_path);
    data_->duration = std::max(data_->duration, voice->stream_length());
    voice->play(from);
}

// ------------------------------------------------------------------------------------------------
// The frame

void OriginalSequence::process(double delta) {
    engine::Node3D* node = wolf_node();
    if (!node || !data_) return;
    if (!playing_) {
        WolfContract* rules = wolf();
        if (!played_ && starts_by_trigger() && data_->trigger && !rules->tutorial_movement_locked() && inside_trigger(node->global_position()))
            start_sequence(false);
        return;
    }
    const double previous = elapsed_;
    // Capped at the end; a file reloaded shorter than the clock holds it rather than run it back.
    elapsed_ = next_clock(previous, delta);
    advance_to(previous, elapsed_);
    if (elapsed_ >= data_->duration) finish_sequence(false);
}

double OriginalSequence::next_clock(double previous, double delta) const {
    // Capped at the end; a file reloaded shorter than the clock holds it rather than run it back.
    return std::max(previous, std::min(previous + std::max(0.0, delta), data_->duration));
}

void OriginalSequence::advance_to(double previous, double time) {
    sample(time);
    fire_sound_events(previous, time);
}

void OriginalSequence::on_unhandled_input(engine::InputEvent& event) {
    if (!playing_ || !allow_skip || elapsed_ + CLOCK_TOLERANCE < skip_input_delay) return;
    const bool skip = std::any_of(std::begin(SKIP_ACTIONS), std::end(SKIP_ACTIONS),
                                  [&](const char* action) { return event.is_action_pressed(action); });
    if (!skip) return;
    event.accept();
    finish_sequence(true);
}

bool OriginalSequence::inside_trigger(const Vec3& point) const {
    return data_ && data_->trigger && data_->trigger->holds(point);
}

// ------------------------------------------------------------------------------------------------
// Sampling

void OriginalSequence::sample(double time) {
    if (!data_) return;
    for (const SequenceTrack& track : data_->tracks) sample_track(track, time);
}

void OriginalSequence::sample_track(const SequenceTrack& track, double time) {
    engine::Camera* movie_camera = track.is_camera() ? camera() : nullptr;
    engine::Node3D* target = track.is_camera() ? movie_camera : actor(track.key);
    if (!target) return;
    auto* model = dynamic_cast<OriginalCinematicActor*>(target);
    bool shown = true;
    for (const SequenceRecord& record : track.records) {
        const bool visibility =
            record.opcode == SequenceOpcode::SHOWN_FIRST || record.opcode == SequenceOpcode::HIDDEN_FIRST;
        if (record.keys.empty()) {
            if (apply_empty_visibility_defaults && visibility) shown = record.opcode == SequenceOpcode::SHOWN_FIRST;
            continue;
        }
        switch (record.opcode) {
            case SequenceOpcode::POSITION:
                target->set_global_position(SequenceSampling::position(record, time));
                break;
            case SequenceOpcode::ROTATION: {
                const Vec3 angles = SequenceSampling::angles(record, time);
                const Vec3 euler = movie_camera ? SequenceSampling::camera_rotation(angles)
                                                : SequenceSampling::actor_rotation(angles);
                target->set_global_transform(
                    engine::Transform(engine::math::basis_from_euler(euler), target->global_position()));
                break;
            }
            case SequenceOpcode::CLIP: {
                if (!model) break;
                const auto entry = data_->actors.find(track.key);
                const SequenceSampling::ClipSample at = SequenceSampling::clip(record, time);
                const std::string* clip = entry == data_->actors.end() ? nullptr
                                                                       : SequenceFile::clip_name(entry->second, at.clip_value);
                if (clip) model->sample_animation(*clip, at.time, true);
                break;
            }
            case SequenceOpcode::SHOWN_FIRST:
            case SequenceOpcode::HIDDEN_FIRST:
                shown = SequenceSampling::shown(record, time);
                break;
            case SequenceOpcode::FOCAL:
                if (movie_camera) movie_camera->set_fov(SequenceSampling::field_of_view(record, time));
                break;
        }
    }
    if (movie_camera) return;
    if (model) model->movie_visibility(shown);
    else target->set_visible(shown);
}

void OriginalSequence::fire_sound_events(double previous, double time) {
    if (!data_) return;
    SequenceSoundEvents::between(sound_events_, previous, time, [&](const SequenceSoundEvent& e) {
        const auto sound = data_->sounds.find(e.id);
        if (sound == data_->sounds.end()) return;
        engine::Node3D* source = actor(e.actor);
        sound_pool_->play(e.actor, e.id, sound->second, source ? source->global_position() : Vec3(0.0f));
    });
}

// ------------------------------------------------------------------------------------------------
// Finishing

void OriginalSequence::finish_sequence(bool skipped) {
    if (!playing_) return;
    sample(data_->duration);
    restore_after_finish();
    sound_pool_->stop_all();
    if (engine::AudioPlayer* voice = voice_player()) voice->stop();
    if (engine::Node* hud = saved_.hud.get()) hud->set_visible(saved_.hud_visible);
    playing_ = false;
    if (OriginalFraming* mask = framing()) mask->set_visible(false);
    before_return(skipped);
    apply_return_transition();
    saved_ = Saved{};
    finished.emit(skipped);
}

engine::Node3D* OriginalSequence::wolf_stand_in() const {
    return data_ && data_->has_track(WOLF_SELECTOR, WOLF_INDEX) ? actor(WOLF_ACTOR) : nullptr;
}

void OriginalSequence::restore_after_finish() {
    engine::Node3D* stand_in = wolf_stand_in();
    engine::Node3D* duck_actor = actor(DUCK_ACTOR);
    for (const SequenceTrack& track : data_->tracks) {
        if (track.selector != PLATFORM_SELECTOR) continue;
        if (engine::Node3D* platform = actor(track.key)) {
            auto* model = dynamic_cast<OriginalCinematicActor*>(platform);
            persistent_platforms["3:" + std::to_string(track.index)] = model ? model->movie_shown : platform->visible();
        }
    }

    if (engine::Node3D* node = wolf_node()) {
        WolfContract& rules = *wolf();
        WolfMovieContract& movie = *wolf_movie();
        if (stand_in) {
            node->set_global_position(stand_in->global_position());
            rules.set_skeleton_yaw(engine::math::basis_to_euler(stand_in->global_transform().basis).y);
        } else {
            node->set_global_position(saved_.position);
        }
        rules.set_cinematic_controls_locked(false);
        node->set_visible(saved_.visible);
        if (engine::Node* wheel = saved_.item_wheel.get()) wheel->set_visible(saved_.item_wheel_visible);
        if (resets_player_state()) rules.set_state(WolfState::IDLE);
        node->set_physics_process(saved_.physics);
        rules.set_safe_position(node->global_position());
        if (engine::Camera* before = saved_.camera.get()) before->make_current();
        else if (engine::Camera* follow = movie.follow_camera()) follow->make_current();
    }

    // The duck gives its place to the actor that played it and stays hidden, also when the movie has
    // no such actor; everything else hidden comes back.
    engine::Node* duck = surroundings() ? surroundings()->find_child(DUCK_NODE) : nullptr;
    if (auto* duck_3d = dynamic_cast<engine::Node3D*>(duck); duck_3d && duck_actor) {
        duck_3d->set_global_position(duck_actor->global_position());
        Vec3 rotation = duck_3d->rotation();
        rotation.y = engine::math::basis_to_euler(duck_actor->global_transform().basis).y;
        duck_3d->set_rotation(rotation);
    }
    for (const engine::WeakRef<engine::Node>& ref : saved_.hidden) {
        engine::Node* hidden = ref.get();
        if (hidden && hidden != duck) hidden->set_visible(true);
    }

    for (const auto& [key, ref] : actors_) {
        engine::Node3D* node = ref.get();
        if (!node) continue;
        const auto kept = persistent_platforms.find(key);
        const bool shown = kept != persistent_platforms.end() && kept->second;
        if (auto* model = dynamic_cast<OriginalCinematicActor*>(node)) model->movie_visibility(shown);
        else node->set_visible(shown);
    }
    if (auto* duck_model = dynamic_cast<OriginalCinematicActor*>(duck_actor)) {
        duck_model->movie_visibility(true);
        duck_model->idle(DUCK_IDLE_CLIP);
    } else if (duck_actor) {
        duck_actor->set_visible(true);
    }
}

void OriginalSequence::apply_return_transition() { OriginalCameraCatalog::apply_return(wolf_node(), return_transition); }

// ------------------------------------------------------------------------------------------------
// Another file, another language

void OriginalSequence::switch_sequence(const std::string& path) {
    if (playing_) return;
    sequence_path = path;
    follow_descriptor();
    load_file();
    rebuild_sound_events();
}

std::string OriginalSequence::localized_voice_of(const std::string& old_voice) const {
    const std::string file_name = std::filesystem::path(old_voice).filename().string();
    const nlohmann::json& manifest = GameLocalization::manifest;
    const auto languages = manifest.find("languages");
    if (languages == manifest.end() || !languages->is_object()) return "";
    const auto language = languages->find(GameLocalization::locale);
    if (language == languages->end() || !language->is_object()) return "";
    const auto voices = language->find("voices");
    if (voices == language->end() || !voices->is_object()) return "";
    for (const auto& [id, path] : voices->items()) {
        if (path.is_string() && std::filesystem::path(path.get<std::string>()).filename().string() == file_name)
            return path.get<std::string>();
    }
    return "";
}

void OriginalSequence::reload_localization() {
    engine::AudioPlayer* voice = voice_player();
    const double position = voice && voice->is_playing() ? voice->playback_position() : 0.0;
    std::optional<SequenceFile> fresh = SequenceFile::from_json(GameLocalization::load_data(sequence_path), sequence_path);
    if (!fresh) return;   // the file in use stays: a broken translation is not played in part
    if (data_ && !data_->voice_path.empty() && fresh->voice_path.empty())
        fresh->voice_path = localized_voice_of(data_->voice_path);
    data_ = std::move(fresh);
    if (!playing_ || !voice || data_->voice_path.empty()) return;
    voice->set_stream_path(data_->voice_path);
    const double length = voice->stream_length();
    data_->duration = std::max(data_->duration, length);
    voice->play(std::clamp(position, 0.0, std::max(0.0, length - VOICE_RESUME_MARGIN)));
}

}  // namespace woolbane
