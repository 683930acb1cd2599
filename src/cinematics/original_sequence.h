#pragma once
// OriginalSequence: plays one sequence file. When attached it builds its movie camera
// "OriginalCinematicCamera", the 4:3 framing layer, a voice player and one model actor per entry of
// the file. A start takes the wolf out of play (interrupted, locked, frozen and hidden with its item
// wheel; the presenter duck and the HUD beside the movie hidden), makes the movie camera current and
// runs the clock; each frame samples every track and fires the actors' sound cues; the player may skip
// with "cancel" or "action". The last frame puts the wolf back, restores what the start hid, applies
// the return transition and emits `finished(skipped)` last of all, so a listener may start another
// movie or free this one from there. What the start saved is held weakly: anything freed meanwhile is
// skipped. The tutorial uses it as it is; level movies derive from it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cinematics/original_camera_catalog.h"
#include "cinematics/original_framing.h"
#include "cinematics/sequence_file.h"
#include "cinematics/sequence_sound_events.h"
#include "cinematics/sequence_sound_pool.h"
#include "engine/audio/audio_player.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/render/camera.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"
#include "contracts/level_movie.h"
#include "contracts/localization_contract.h"

namespace woolbane {

class WolfContract;
class WolfMovieContract;

class OriginalSequence : public engine::Node, public LocalizationContract, public LevelMovie {
public:
    static constexpr const char* TYPE_NAME = "OriginalSequence";
    static constexpr const char* DEFAULT_SEQUENCE_PATH = "assets/cinematics/tutorial_intro/sequence.json";
    static constexpr const char* CAMERA_NAME = "OriginalCinematicCamera";
    static constexpr const char* FRAMING_LAYER_NAME = "FramingLayer";
    static constexpr const char* VOICE_PLAYER_NAME = "VoicePlayer";
    static constexpr int FRAMING_LAYER = 30;
    static constexpr int MAX_CINEMATIC_SOUNDS = SequenceSoundPool::MAX_CINEMATIC_SOUNDS;
    // Events at the start are those in (START_EVENTS_AFTER, 0].
    static constexpr double START_EVENTS_AFTER = -0.001;
    // A voice reloaded in another language resumes no later than this before its end.
    static constexpr double VOICE_RESUME_MARGIN = 0.01;
    // Frame times summed to the skip delay fall a hair short of it; this much short still counts.
    static constexpr double CLOCK_TOLERANCE = 1e-9;
    // Fixed actor keys and neighbours of the tutorial's movies.
    static constexpr const char* WOLF_ACTOR = "2:52";
    static constexpr int WOLF_SELECTOR = 2;
    static constexpr int WOLF_INDEX = 52;
    static constexpr const char* DUCK_ACTOR = "2:56";
    static constexpr const char* DUCK_IDLE_CLIP = "stand1";
    static constexpr int PLATFORM_SELECTOR = 3;
    static constexpr const char* DUCK_NODE = "QuilloDuck";
    static constexpr const char* HUD_NODE = "HUD";
    static constexpr const char* SKIP_ACTIONS[] = {"cancel", "action"};

    explicit OriginalSequence(std::string name = "OriginalSequence");
    ~OriginalSequence() override;
    const char* type_name() const override { return TYPE_NAME; }

    // --- settings, before the movie is attached ---
    std::string sequence_path = DEFAULT_SEQUENCE_PATH;
    bool allow_skip = false;
    bool apply_empty_visibility_defaults = false;
    double skip_input_delay = 0.0;
    std::string camera_kind = OriginalCameraCatalog::AUTOMATIC;         // or one of the catalogue's kinds
    std::string return_transition = OriginalCameraCatalog::AUTOMATIC;   // "automatic", "none" or "iris"
    // "sequence_path", "allow_skip", "apply_empty_visibility_defaults", "skip_input_delay",
    // "camera_kind", "return_transition".
    void apply_settings(const nlohmann::json& settings) override;

    // --- operations ---
    // The wolf the movie drives: a 3D node that offers WolfContract and WolfMovieContract (anything
    // else is refused with a warning). Bind it before any start.
    void bind_player(engine::Node* actor);
    // False, and nothing changes, while playing, when played and not a replay, without a wolf or a
    // usable file, while the wolf's restart fade runs or while it falls into a pit.
    virtual bool start_sequence(bool replay = false);
    // Ends a playing movie at its last frame; nothing when not playing.
    virtual void finish_sequence(bool skipped);
    // Poses the camera and the actors at `time`.
    void sample(double time);
    // The point lies in the file's start box (bounds included); false without one.
    bool inside_trigger(const engine::Vec3& point) const;
    // Takes another sequence file; only while not playing. The actors stay those of the first file.
    void switch_sequence(const std::string& path);
    // Hands `return_transition` to the catalogue's return for the bound wolf.
    void apply_return_transition();
    // Reads the file again in the current language; a playing voice resumes where it was.
    void reload_localization() override;

    // --- state ---
    // The loaded file; nullptr when it could not be used.
    const SequenceFile* data() const { return data_ ? &*data_ : nullptr; }
    const CameraDescriptor& camera_descriptor() const { return camera_descriptor_; }
    bool playing() const { return playing_; }
    bool played() const { return played_; }
    void set_played(bool played) { played_ = played; }
    double elapsed() const { return elapsed_; }
    // The actor of a key, or nullptr.
    engine::Node3D* actor(const std::string& key) const;
    const std::map<std::string, engine::WeakRef<engine::Node3D>>& actors() const { return actors_; }
    // Visibility of each selector-3 platform ("3:%d") at the end of the last movie; kept across movies.
    std::map<std::string, bool> persistent_platforms;
    const std::vector<SequenceSoundEvent>& sound_events() const { return sound_events_; }
    const SequenceSoundPool& sound_pool() const { return *sound_pool_; }
    engine::Node* player() const { return player_.get(); }

    // --- parts (null before the movie is attached) ---
    engine::Camera* camera() const { return camera_.get(); }
    engine::CanvasLayer* framing_layer() const { return framing_layer_.get(); }
    OriginalFraming* framing() const { return framing_.get(); }
    engine::AudioPlayer* voice_player() const { return voice_player_.get(); }

    engine::Signal<> started;
    engine::Signal<bool> finished;
    engine::Signal<bool>& movie_finished() override { return finished; }

protected:
    void on_enter_tree() override;
    void process(double delta) override;
    void on_unhandled_input(engine::InputEvent& event) override;

    WolfContract* wolf() const;
    WolfMovieContract* wolf_movie() const;
    engine::Node3D* wolf_node() const { return player_.get(); }
    // The tracks at `time` and the sound events in (previous, time].
    void advance_to(double previous, double time);
    void fire_sound_events(double previous, double time);
    // The voice of the file, when it has one: loaded, the duration raised to its length, and played
    // from `from` seconds.
    void start_voice(double from);
    engine::Camera* current_camera() const;
    // While playing: the wolf is the player's again at once (lock cleared, its physics step, its
    // visibility and its item wheel's as they were at the start), while the movie runs on.
    void give_wolf_back();

    // --- what a level movie changes of the player ---
    // The clock after a frame of `delta` seconds from `previous`: by the frame time, up to the end.
    virtual double next_clock(double previous, double delta) const;
    // A movie with a start box starts itself when the wolf walks into it.
    virtual bool starts_by_trigger() const { return true; }
    // The actor whose last pose the wolf takes at the end; nullptr puts the wolf back where it stood.
    virtual engine::Node3D* wolf_stand_in() const;
    // The wolf's state goes back to idle at the end.
    virtual bool resets_player_state() const { return true; }
    // Where the HUD and the presenter duck are looked for: beside the movie.
    virtual engine::Node* surroundings() const { return parent(); }
    // Runs at the end, after the wolf and the view are back and before the return transition.
    virtual void before_return(bool /*skipped*/) {}

private:
    void build();
    void follow_descriptor();
    void load_file();
    void rebuild_sound_events();
    void sample_track(const SequenceTrack& track, double time);
    void save_and_hide_for_start();
    void restore_after_finish();
    std::string localized_voice_of(const std::string& old_voice) const;

    std::optional<SequenceFile> data_;
    CameraDescriptor camera_descriptor_;
    bool kind_automatic_ = false;
    bool transition_automatic_ = false;
    bool built_ = false;
    bool playing_ = false;
    bool played_ = false;
    double elapsed_ = 0.0;

    engine::WeakRef<engine::Node3D> player_;
    std::map<std::string, engine::WeakRef<engine::Node3D>> actors_;
    std::vector<SequenceSoundEvent> sound_events_;
    std::unique_ptr<SequenceSoundPool> sound_pool_;
    engine::WeakRef<engine::Camera> camera_;
    engine::WeakRef<engine::CanvasLayer> framing_layer_;
    engine::WeakRef<OriginalFraming> framing_;
    engine::WeakRef<engine::AudioPlayer> voice_player_;

    // What the start saved and hid.
    struct Saved {
        engine::Vec3 position{0.0f};
        engine::WeakRef<engine::Camera> camera;
        bool physics = true;
        bool visible = true;
        engine::WeakRef<engine::Node> item_wheel;
        bool item_wheel_visible = true;
        engine::WeakRef<engine::Node> hud;
        bool hud_visible = true;
        std::vector<engine::WeakRef<engine::Node>> hidden;
    } saved_;
};

}  // namespace woolbane
