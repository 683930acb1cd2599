#include "flow/entry_controller.h"

#include "contracts/entry_intro.h"
#include "contracts/wolf_contract.h"
#include "contracts/wolf_movie_contract.h"

namespace woolbane {

namespace {
EntryIntroSource* g_intro_source = nullptr;
}

const char* EntryController::stage_name(Stage stage) {
    switch (stage) {
        case Stage::WAITING: return "waiting";
        case Stage::CINEMATIC: return "cinematic";
        case Stage::IRIS: return "iris";
        case Stage::DONE: return "done";
    }
    return "waiting";
}

EntryController::EntryController() : engine::Node(NODE_NAME) { set_process(true); }
EntryController::~EntryController() = default;

void EntryController::set_intro_source(EntryIntroSource* source) { g_intro_source = source; }
EntryIntroSource* EntryController::intro_source() { return g_intro_source; }

EntryController* EntryController::enter(engine::Node& level_root) {
    auto* entry = dynamic_cast<EntryController*>(level_root.find_child(NODE_NAME));
    if (!entry) entry = level_root.add_new_child<EntryController>();
    entry->begin();
    return entry;
}

WolfContract* EntryController::player() const { return dynamic_cast<WolfContract*>(player_.get()); }

void EntryController::begin() {
    if (stage_ != Stage::WAITING) return;
    engine::Node* root = parent();
    engine::Node* wolf = root ? root->find_child(PLAYER_NODE) : nullptr;
    if (!wolf || !dynamic_cast<WolfContract*>(wolf)) {
        stage_ = Stage::DONE;
        return;
    }
    player_ = wolf;
    if (g_intro_source) intro_ = g_intro_source->intro_for(*root);
    if (intro_ && !intro_->intro_finished() && !intro_->last_played()) {
        enter_cinematic();
        return;
    }
    open_iris();
}

// The pair plays on a clear screen; a director that is already playing keeps its movie, otherwise the
// first movie starts. One that cannot start leaves the entry to the iris, so that it still ends.
void EntryController::enter_cinematic() {
    if (!intro_->director_busy() && !intro_->start_first()) {
        intro_.reset();
        open_iris();
        return;
    }
    stage_ = Stage::CINEMATIC;
    if (auto* wolf = dynamic_cast<WolfMovieContract*>(player_.get())) wolf->set_restart_fade(false, 0.0f, 0.0f);
    intro_->on_last_finished(this, [this] { on_intro_finished(); });
}

void EntryController::open_iris() {
    stage_ = Stage::IRIS;
    if (auto* wolf = dynamic_cast<WolfMovieContract*>(player_.get())) wolf->set_restart_fade(true, 1.0f, IRIS_DURATION);
}

// The last movie ended or was skipped: it may have handed back through the iris.
void EntryController::on_intro_finished() {
    if (stage_ != Stage::CINEMATIC) return;
    const WolfContract* wolf = player();
    stage_ = wolf && wolf->fade_remaining() > 0.0f ? Stage::IRIS : Stage::DONE;
}

void EntryController::process(double) {
    if (stage_ != Stage::IRIS) return;
    const WolfContract* wolf = player();
    if (wolf && wolf->fade_remaining() <= 0.0f) stage_ = Stage::DONE;
}

}  // namespace woolbane
