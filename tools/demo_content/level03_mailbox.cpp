// Level 03's mailbox stands at the foot of the steps on the player's right (x -3), short of the
// switches further right, off the golden route up the middle. It is tied to the boulder on
// the ledge: struck, it drops a sealed box onto the seesaw, at the board's pivot so that its weight
// does not turn the board that throws the sheep; there it stays shut, a load on the board, holding a
// lettuce until a movie of the boulder lets it fall.
#include "tools/demo_content/level03_mailbox.h"

#include "tools/demo_content/level03_shared.h"
#include "tools/demo_content/mailbox_content.h"

namespace demo {
namespace {

constexpr int LEVEL03_LETTUCE_MODEL = 43, LEVEL03_LETTUCE_RES = 161;
constexpr Vec3 LEVEL03_MAILBOX_AT{-3.0f, 0.0f, -12.2f};
constexpr int MAILBOX_YAW_UNITS = -1024;   // its lid toward the middle of the quarry
// Over the seesaw's pivot (0, 0.9, -0.8), beside the boulder's line along x 0.
constexpr Vec3 LETTUCE_AT{0.4f, 5.0f, -0.8f};
constexpr Vec3 LEVEL03_MAILBOX_EYE{-4.5f, 3.5f, -7.5f};
constexpr Vec3 LEVEL03_MAILBOX_TARGET{0.2f, 1.5f, -1.0f};

}  // namespace

bool write_level03_mailbox(const std::filesystem::path& data) {
    json entities = mailbox::read_json(data / "entities.json", json::array());
    entities.push_back({{"class_id", LETTUCE_CLASS}, {"class_name", "Salad"}, {"model_res", LEVEL03_LETTUCE_MODEL},
                        {"res", LEVEL03_LETTUCE_RES}, {"pos", export_point(LETTUCE_AT)}, {"rot", {0, 0, 0}}, {"props", json::object()}});
    json manifest = mailbox::read_json(data / "manifest.json", json::object());
    manifest["models"][std::to_string(LEVEL03_LETTUCE_MODEL)] = {{"directory", "assets/models/lettuce"}, {"idle", ""}};
    json runtime = mailbox::read_json(data / "runtime.json", json::object());
    if (!runtime.contains("mailboxes") || !runtime["mailboxes"].is_array()) runtime["mailboxes"] = json::array();
    json& list = runtime["mailboxes"];
    for (auto it = list.begin(); it != list.end();)
        it = it->is_object() && it->value("res", -1) == LEVEL03_MAILBOX_RES ? list.erase(it) : it + 1;
    list.push_back({{"directory", mailbox::MAILBOX_DIRECTORY},
                    {"res", LEVEL03_MAILBOX_RES},
                    {"pos", export_point(LEVEL03_MAILBOX_AT)},
                    {"rot", {0, MAILBOX_YAW_UNITS, 0}},
                    {"boxes", mailbox::mailbox_boxes()},
                    {"props", {{"0x34", mailbox::WAIT_MS}}},
                    {"camera", mailbox::camera_shot(LEVEL03_MAILBOX_EYE, LEVEL03_MAILBOX_TARGET)},
                    {"rock_resource", LEVEL03_BOULDER_RES},
                    {"item_resources", {LEVEL03_LETTUCE_RES}}});
    runtime["box"] = mailbox::box_record();
    if (!runtime.contains("sounds") || !runtime["sounds"].is_object()) runtime["sounds"] = json::object();
    mailbox::add_sounds(runtime["sounds"]);
    return write_json(data / "entities.json", entities) && write_json(data / "manifest.json", manifest) &&
           write_json(data / "runtime.json", runtime);
}

}  // namespace demo
