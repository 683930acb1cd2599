// OriginalActionPrompt: the target and its label, the wobble and the box.
#include "player/original_action_prompt.h"

#include <algorithm>
#include <cmath>

#include "contracts/sheep_contract.h"
#include "engine/canvas/retro_screen.h"
#include "engine/canvas/virtual_screen.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/texture_cache.h"
#include "player/inventory_component.h"
#include "contracts/world_interactable_contract.h"
#include "contracts/game_item_contract.h"
#include "contracts/mailbox_contract.h"
#include "text/game_localization.h"
#include "player/original_lettuce_prompt.h"
#include "player/tovik_controller.h"
#include "text/original_game_font.h"

namespace woolbane {

using engine::Vec2;
using Kind = WorldInteractableContract::Kind;

OriginalActionPrompt::OriginalActionPrompt(std::string name) : engine::CanvasLayer(std::move(name)) { set_layer(LAYER); }

TovikController* OriginalActionPrompt::actor() const { return dynamic_cast<TovikController*>(parent()); }

void OriginalActionPrompt::on_enter_tree() {
    engine::CanvasLayer::on_enter_tree();
    if (!canvas_) {
        auto item = std::make_unique<engine::CanvasItem>(CANVAS_NAME);
        item->set_draw_callback([this](engine::Canvas& canvas) { draw_prompt(canvas); });
        canvas_ = static_cast<engine::CanvasItem*>(add_child(std::move(item)));
    }
    // The range prompt of a held lettuce, fan or flute draws on the same layer.
    if (!find_child(OriginalLettucePrompt::NODE_NAME)) {
        auto range = std::make_unique<OriginalLettucePrompt>();
        range->actor = actor();
        add_child(std::move(range));
    }
}

void OriginalActionPrompt::on_ready() {
    set_process_priority(PROCESS_PRIORITY);
    if (!background_read_) {
        background_read_ = true;
        background_ = engine::TextureCache::load(BACKGROUND_PATH);
    }
}

// ------------------------------------------------------------------------------------------------
// The label rules, the first that applies:
//   offers action_label                 its action_label
//   member of "pushable_rocks"          text 42 of list 0 of "lvl_01"
//   member of "bushes"                  text 45
//   a world note                        "Leer nota"
//   an item                             text 54 while the wolf holds it, else text 39
//   a sheep                             text 54 while it is carried, else text 41
//   a mailbox                           "Solicitar envio"
//   the secret clock                    "Usar reloj secreto"
//   a telescope                         "Mirar por telescopio"
//   sign posts                          "Leer cartel"
//   a presenter conversation            "Hablar con Grumbo" for Grumbo, else "Hablar con Quillo"
//   a level door of the item lab        "Entrar al " and the door's level label
//   anything else                       "Interactuar"

std::string OriginalActionPrompt::label_for(engine::Node& target) const {
    auto bank = [](int index) { return GameLocalization::text(LABEL_BANK, LABEL_LIST, index); };
    auto ui = [](const char* text) { return GameLocalization::ui(text); };
    TovikController* wolf = actor();
    auto* interactable = dynamic_cast<WorldInteractableContract*>(&target);
    if (interactable && wolf)
        if (std::optional<std::string> label = interactable->action_label(*wolf)) return *label;
    if (target.is_in_group(PUSHABLE_ROCKS_GROUP)) return bank(PUSH_TEXT);
    if (target.is_in_group(BUSHES_GROUP)) return bank(BUSH_TEXT);
    const Kind kind = interactable ? interactable->kind() : Kind::OTHER;
    if (kind == Kind::NOTE) return ui("Leer nota");
    if (auto* item = dynamic_cast<GameItemContract*>(&target))
        return bank(wolf && item->holder() == wolf ? PUT_DOWN_TEXT : PICK_UP_TEXT);
    if (auto* sheep = dynamic_cast<SheepContract*>(&target)) return bank(sheep->carried_by() ? PUT_DOWN_TEXT : LIFT_TEXT);
    if (dynamic_cast<MailboxContract*>(&target)) return ui("Solicitar envio");
    switch (kind) {
        case Kind::TIME_KEEPER: return ui("Usar reloj secreto");
        case Kind::TELESCOPE: return ui("Mirar por telescopio");
        case Kind::SIGNPOSTS: return ui("Leer cartel");
        case Kind::GRUMBO_CONVERSATION: return ui("Hablar con Grumbo");
        case Kind::QUILLO_CONVERSATION: return ui("Hablar con Quillo");
        case Kind::LEVEL_DOOR: return ui("Entrar al ") + interactable->level_label();
        default: return ui("Interactuar");
    }
}

void OriginalActionPrompt::reload_localization() {
    if (engine::Node* t = target()) text_ = label_for(*t);
}

// ------------------------------------------------------------------------------------------------
// Every frame

engine::Node* OriginalActionPrompt::candidate(TovikController& wolf) const {
    InventoryContract* inventory = wolf.companions().inventory();
    if (!inventory) return nullptr;
    if (engine::Node* target = inventory->interaction_target()) return target;
    // A lettuce in hand shows what the action key does with it.
    auto* held = dynamic_cast<GameItemContract*>(inventory->equipped_node());
    if (held && held->class_id() == LETTUCE_CLASS && held->holder() == &wolf) return inventory->equipped_node();
    return nullptr;
}

std::shared_ptr<engine::ImageTexture> OriginalActionPrompt::icon_image(const std::string& path) {
    auto it = icons_.find(path);
    if (it == icons_.end()) it = icons_.emplace(path, engine::TextureCache::load(path)).first;
    return it->second;
}

void OriginalActionPrompt::process(double delta) {
    TovikController* wolf = actor();
    const InventoryContract* inventory = wolf ? wolf->companions().inventory() : nullptr;
    if (!wolf || !wolf->can_use_item() || (inventory && inventory->wheel_open()) || wolf->inventory_controls_locked()) {
        target_.reset();
        timer_ = 0.0;
        return;
    }
    engine::Node* next = candidate(*wolf);
    if (next && next == target_.get()) {
        // Labels that follow the situation stay current while shown.
        if (auto* interactable = dynamic_cast<WorldInteractableContract*>(next))
            if (std::optional<std::string> label = interactable->action_label(*wolf)) text_ = *label;
    } else if (next != target_.get()) {
        target_ = next;
        if (next) {
            text_ = label_for(*next);
            auto* item = dynamic_cast<GameItemContract*>(next);
            icon_path_ = item ? item->icon_path() : std::string();
            icon_ = icon_path_.empty() ? nullptr : icon_image(icon_path_);
        }
    }
    timer_ = target_ ? std::min(APPEAR_SECONDS, timer_ + delta) : std::max(0.0, timer_ - delta);
    // Frame times that sum to the whole wobble-out end it, rather than leaving one more frame of it.
    if (timer_ < TIMER_RESIDUE) timer_ = 0.0;
}

// ------------------------------------------------------------------------------------------------
// The box

float OriginalActionPrompt::box_width(size_t characters, bool with_icon) {
    return float(characters) * GLYPH_ADVANCE + BOX_BASE_WIDTH + (with_icon ? ICON_EXTRA_WIDTH : 0.0f);
}

Vec2 OriginalActionPrompt::wobble(double timer) {
    const double r = 1.0 - timer / APPEAR_SECONDS;
    const double step = std::floor(timer * WOBBLE_TICKS);
    const double q = step * step;
    const double unit = engine::TAU / 4096.0;
    return Vec2(float(-r * std::cos(q * WOBBLE_X_RATE * unit) * WOBBLE_X), float(-r * std::cos(q * WOBBLE_Y_RATE * unit) * WOBBLE_Y));
}

std::u32string OriginalActionPrompt::atlas_codes(std::string_view text) {
    std::u32string codes = engine::BitmapFont::decode_utf8(text);
    for (char32_t& c : codes)
        c = std::clamp(c, char32_t(engine::BitmapFont::FIRST_CODE), char32_t(engine::BitmapFont::LAST_CODE));
    return codes;
}

void OriginalActionPrompt::draw_prompt(engine::Canvas& canvas) const {
    if (timer_ <= 0.0 || text_.empty()) return;
    const std::u32string codes = atlas_codes(text_);
    const bool with_icon = !icon_path_.empty();
    const float width = box_width(codes.size(), with_icon);
    const Vec2 sway = wobble(timer_);
    // Box units 0..width by 0..BOX_HEIGHT, stretched onto the swaying rectangle.
    const engine::Transform2D base = canvas.transform();
    const engine::Transform2D box =
        base * engine::VirtualScreen::fit_top_left(canvas.size(), engine::VirtualScreen::RETRO) *
        engine::Transform2D::scale_offset(Vec2((width + 2.0f * sway.x) / width, (BOX_HEIGHT + 2.0f * sway.y) / BOX_HEIGHT),
                                          BOX_ORIGIN - sway);
    canvas.set_transform(box);
    canvas.set_texture_filter(engine::TextureFilter::Nearest);
    if (background_) canvas.draw_texture_rect(background_, engine::Rect2(Vec2(0.0f), Vec2(width, BOX_HEIGHT)), BACKGROUND_TINT);
    canvas.draw_bordered_rect(engine::Rect2(KEY_CAP_POSITION, KEY_CAP_SIZE), KEY_CAP_FILL, KEY_CAP_BORDER, 1.0f, KEY_CAP_RADIUS);
    const engine::BitmapFont& atlas = *OriginalGameFont::atlas();
    const Vec2 source = engine::RetroScreen::GLYPH_SOURCE;
    canvas.draw_glyphs(&atlas, KEY_LETTER_CELL, KEY_LETTER, TEXT_COLOR, GLYPH_CELL, GLYPH_ADVANCE, source);
    if (icon_) canvas.draw_texture_rect(icon_, engine::Rect2(ICON_POSITION, ICON_SIZE));
    canvas.draw_glyphs(&atlas, Vec2(with_icon ? TEXT_X_WITH_ICON : TEXT_X, TEXT_Y), codes, TEXT_COLOR, GLYPH_CELL,
                       GLYPH_ADVANCE, source);
    canvas.set_transform(base);
}

}  // namespace woolbane
