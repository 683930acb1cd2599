#pragma once
// OriginalLanguageWheel: the root behaviour of the scene "scenes/startup/LanguageWheel". It shows a
// 3D wheel with one face per language beside Quillo, the duck presenter; the player turns it and
// confirms a language, and the game goes on to the studio. It serves twice:
//   - as the start scene after the start gate, where it asks for a language only when none is saved
//     yet (with one saved it builds nothing and hands over to the studio through LanguageMenu);
//   - modally inside LanguageMenu's language overlay (`modal` set before it enters), where confirming
//     or Escape/F5 emits `closed`.
// The faces lie a quarter turn apart. While the wheel's "push" clip plays (the entry) the face of the
// current language turns to the front; afterwards the wheel eases toward the selected face by the
// shortest way round.
//
// Its data file, assets/localization/wheel/source.json: "order" (language codes in face order),
// "actors" [{"directory", "position" [x, y, z] m, "yaw" rad, "class": 152 wheel, 187 Quillo, else
// the base}] and "music" (a WAV path).
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"
#include "contracts/startup_wheel.h"

namespace engine {
class AudioPlayer;
class Camera;
class CanvasLayer;
}  // namespace engine

namespace woolbane {

class OriginalCinematicActor;

class OriginalLanguageWheel : public engine::Node3D, public StartupWheel {
public:
    static constexpr const char* TYPE_NAME = "OriginalLanguageWheel";
    static constexpr const char* SCENE_PATH = "scenes/startup/LanguageWheel";
    static constexpr const char* SOURCE_PATH = "assets/localization/wheel/source.json";
    static constexpr const char* SCENERY_PATH = "assets/localization/wheel/background/scenery";
    static constexpr const char* ENTRY_CLIP = "push";
    static constexpr const char* QUILLO_LOOP_A = "push1";
    static constexpr const char* QUILLO_LOOP_B = "push2";
    static constexpr int WHEEL_CLASS = 152;
    static constexpr int QUILLO_CLASS = 187;
    static constexpr int WHEEL_JOINT = 1;
    static constexpr double SELECTION_ANGLE_OFFSET = -std::numbers::pi / 2.0;
    static constexpr double TURN_RATE = 8.0;           // share of the remaining angle per second
    static constexpr double CONFIRM_DELAY = 0.5;       // seconds from a confirmed choice to leaving
    static constexpr float MUSIC_DB = -12.0f;
    static constexpr float CAMERA_FOV = 40.0f;
    static constexpr engine::Vec3 CAMERA_OFFSET{2.66f, 0.9f, 4.95f};
    static constexpr float CAPTION_HEIGHT = 100.0f;
    static constexpr float CAPTION_TEXT_SIZE = 30.0f;
    static constexpr float CAPTION_OUTLINE = 4.0f;
    static constexpr int CAPTION_LAYER = 260;          // over the language overlay's picture
    static constexpr const char* CAPTION_HINT = "← / →    Enter / E";

    struct ActorRecord {
        std::string directory;
        engine::Vec3 position{0.0f};
        float yaw = 0.0f;
        int class_id = 0;
    };
    struct Source {
        std::vector<std::string> order;
        std::vector<ActorRecord> actors;
        std::string music;
    };
    // The wheel's data file, checked field by field; nullopt (one warning) when any field is bad.
    static std::optional<Source> read_source(const std::string& path = SOURCE_PATH);

    OriginalLanguageWheel();
    ~OriginalLanguageWheel() override;
    const char* type_name() const override { return TYPE_NAME; }

    // The face index's angle: index quarter turns, less a quarter turn.
    static double target_angle(int index) { return index * std::numbers::pi / 2.0 + SELECTION_ANGLE_OFFSET; }
    // The signed angle in -pi..pi that turns `from` onto `to` the short way.
    static double shortest_angle(double from, double to);
    // The smallest world box holding every vertex of the model as it is posed now.
    static engine::Aabb actor_bounds(const OriginalCinematicActor& actor);

    // Turns to the next face (+1) or the one before (-1), wrapping round; ignored while confirming.
    void turn(int direction);
    // Chooses the face in front as the language. False while confirming or when the choice cannot
    // be made (the wheel stays). With `navigate`, after CONFIRM_DELAY the modal wheel emits `closed`
    // and the start wheel goes on to the studio.
    bool confirm(bool navigate = true);
    void update_caption();

    // StartupWheel: the wheel was built, so it is asking for a language.
    bool asks_for_language() const override { return built_; }

    engine::Signal<> closed;

    // Set before it enters: the wheel is inside the language overlay.
    bool modal = false;
    std::string next_scene;

    // --- state, readable by the overlay and tests ---
    const std::vector<std::string>& order() const { return order_; }
    int selected() const { return selected_; }
    double angle() const { return angle_; }
    double entry_end_angle() const { return entry_end_angle_; }
    double entry_angle_offset() const { return entry_angle_offset_; }
    double elapsed() const { return elapsed_; }
    bool confirming() const { return confirming_; }
    const std::string& caption_text() const { return caption_text_; }
    OriginalCinematicActor* wheel_actor() const;
    OriginalCinematicActor* quillo_actor() const;
    // The clip and time Quillo was last posed at.
    const std::string& quillo_clip() const { return quillo_clip_; }
    double quillo_time() const { return quillo_time_; }

protected:
    void on_ready() override;
    void process(double delta) override;
    void on_unhandled_input(engine::InputEvent& event) override;

private:
    void hand_over_saved();
    void build(const Source& source);
    void place_camera();
    void start_entry();
    void pose_wheel(double delta);
    void pose_quillo();
    // Goes on (the studio, or `closed` when modal); false while the change must be asked for again.
    bool leave();
    double clip_duration(const OriginalCinematicActor* actor, const std::string& clip) const;
    engine::Vec3 last_frame_rotation(const OriginalCinematicActor& actor, const std::string& clip, int joint) const;

    std::vector<std::string> order_;
    int selected_ = 0;
    double angle_ = 0.0;
    double entry_end_angle_ = 0.0;
    double entry_angle_offset_ = 0.0;
    engine::Vec3 end_rotation_{0.0f};   // joint 1's rotation in the last frame of "push"
    double elapsed_ = 0.0;
    bool confirming_ = false;
    double leave_in_ = -1.0;            // seconds until leaving after a confirmed choice, < 0: none
    bool built_ = false;
    std::string caption_text_;
    std::string quillo_clip_;
    double quillo_time_ = 0.0;

    engine::WeakRef<OriginalCinematicActor> wheel_;
    engine::WeakRef<OriginalCinematicActor> quillo_;
    engine::WeakRef<OriginalCinematicActor> base_;
    engine::WeakRef<engine::AudioPlayer> music_;
    engine::WeakRef<engine::Camera> camera_;
    engine::WeakRef<engine::CanvasLayer> caption_;
};

}  // namespace woolbane
