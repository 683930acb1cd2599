// StudioDoorStatus: which door's status shows, and the line itself.
#include "hub/studio_door_status.h"

#include <limits>

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/retro_screen.h"
#include "engine/render/bitmap_font.h"
#include "engine/scene/scene_tree.h"
#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"
#include "contracts/world_interactable_contract.h"
#include "hub/lab_level_door.h"
#include "text/original_game_font.h"

namespace woolbane {

StudioDoorStatus::StudioDoorStatus() : engine::CanvasLayer(NODE_NAME) {
    set_layer(LAYER);
    add_new_child<engine::CanvasItem>("Line")->set_draw_callback([this](engine::Canvas& canvas) { draw(canvas); });
}

WolfBody* StudioDoorStatus::wolf() const {
    return tree() ? dynamic_cast<WolfBody*>(tree()->first_in_group(PLAYER_GROUP)) : nullptr;
}

LabLevelDoor* StudioDoorStatus::chosen_door() const {
    WolfBody* player = wolf();
    if (!player || !tree() || !parent()) return nullptr;
    const engine::Vec3 at = player->body().global_position();
    LabLevelDoor* best = nullptr;
    float best_distance = std::numeric_limits<float>::max();
    for (engine::Node* member : tree()->group_members(WorldInteractableContract::GROUP)) {
        auto* door = dynamic_cast<LabLevelDoor*>(member);
        // Only the studio's own level doors: a door that names no level is not one.
        if (!door || door->parent() != parent() || door->level_identity().empty()) continue;
        const engine::Vec3 offset = door->global_position() - at;
        const float distance = glm::dot(offset, offset);
        if (distance < best_distance && door->can_show_status(*player)) {
            best = door;
            best_distance = distance;
        }
    }
    return best;
}

void StudioDoorStatus::refresh() {
    const LabLevelDoor* door = chosen_door();
    text_ = door ? door->status_text() : std::string();
}

void StudioDoorStatus::process(double delta) {
    if (tree() && tree()->paused()) return;
    clock_ += delta;
    refresh();
}

void StudioDoorStatus::draw(engine::Canvas& canvas) const {
    if (text_.empty()) return;
    std::u32string codes = engine::BitmapFont::decode_utf8(text_);
    for (char32_t& c : codes) c = OriginalGameFont::animated_glyph(c, clock_);
    const engine::Vec2 window = canvas.size();
    const float f = engine::RetroScreen::scale(window);
    const engine::Transform2D saved = canvas.transform();
    // Retro units from the window's own corner, so that the line keeps to the window's bottom.
    canvas.set_transform(saved * engine::Transform2D::scale_offset(engine::Vec2(f), engine::Vec2(0.0f)));
    const engine::Vec2 screen = window / f;
    const engine::Vec2 at(engine::RetroScreen::centred_start(0.5f * screen.x, codes.size(), ADVANCE),
                          screen.y - BOTTOM_OFFSET);
    OriginalGameFont::draw_shadowed_line(canvas, at, codes, CELL, ADVANCE);
    canvas.set_transform(saved);
}

}  // namespace woolbane
