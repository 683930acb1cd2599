// Level 01's mailbox stands right of the start (the player's right, -x), off the golden replay's route
// up the path at x 0, beside the note at the start. Struck, it drops a box from 3.5 m up beside it,
// which opens on the level's third stick of dynamite; a fixed camera up the path watches the
// drop.
#include "tools/demo_content/level01_mailbox.h"

#include "tools/demo_content/mailbox_content.h"

namespace demo {
namespace {

constexpr int LEVEL01_MAILBOX_RES = 61;
constexpr int STICK_RES = 160, DYNAMITE_MODEL = 33;   // the level's dynamite model
constexpr int STICK_FUSE_MS = 5000;
constexpr Vec3 LEVEL01_MAILBOX_AT{-6.5f, 0.0f, -15.0f};
constexpr Vec3 STICK_AT{-7.4f, 3.5f, -13.9f};   // held 3.5 m up: its box falls from there
constexpr Vec3 LEVEL01_MAILBOX_EYE{-2.0f, 2.6f, -11.5f};
constexpr Vec3 LEVEL01_MAILBOX_TARGET{-7.0f, 1.0f, -14.4f};

}  // namespace

bool write_level01_mailbox(const std::filesystem::path& data) {
    json entities = mailbox::read_json(data / "entities.json", json::array());
    entities.push_back({{"class_id", DYNAMITE_CLASS}, {"class_name", "Dynamite"}, {"model_res", DYNAMITE_MODEL},
                        {"res", STICK_RES}, {"pos", export_point(STICK_AT)}, {"rot", {0, 300, 0}},
                        {"props", {{"0x0", STICK_FUSE_MS}}}});
    json mechanics = mailbox::read_json(data / "mechanics.json", json::object());
    mechanics["mailbox"] = {{"directory", mailbox::MAILBOX_DIRECTORY},
                            {"res", LEVEL01_MAILBOX_RES},
                            {"pos", export_point(LEVEL01_MAILBOX_AT)},
                            {"rot", {0, 0, 0}},
                            {"boxes", mailbox::mailbox_boxes()},
                            {"props", {{"0x34", mailbox::WAIT_MS}}},
                            {"camera", mailbox::camera_shot(LEVEL01_MAILBOX_EYE, LEVEL01_MAILBOX_TARGET)},
                            {"item_resources", {STICK_RES}}};
    mechanics["box"] = mailbox::box_record();
    if (!mechanics.contains("sounds") || !mechanics["sounds"].is_object()) mechanics["sounds"] = json::object();
    mailbox::add_sounds(mechanics["sounds"]);
    return write_json(data / "entities.json", entities) && write_json(data / "mechanics.json", mechanics);
}

}  // namespace demo
