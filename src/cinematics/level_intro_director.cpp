// LevelIntroDirector: the plan's chain of movies, starting one, and the end of each.
#include "cinematics/level_intro_director.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "cinematics/original_camera_catalog.h"
#include "engine/scene/settings_reader.h"
#include "contracts/level_root.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

// Builds a level's chain of intro movies as child nodes when it first enters the tree, then passes
// control from one to the next. The catalogue gives the plan and each record; every movie's
// finished signal comes back to on_movie_finished, which either ends the intro or starts the
// successor through the same start_movie that outside callers use. Movies are held by weak
// references, so each use checks that the node still exists. Nothing here starts the first movie:
// a caller does that by its id.
LevelIntroDirector::LevelIntroDirector(std::string name) : engine::Node(std::move(name)) {}

void LevelIntroDirector::apply_settings(const nlohmann::json& settings) {
    engine::Node::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "level_directory", level_directory, *this);
}

void LevelIntroDirector::on_enter_tree() {
    // Entering the tree again must not add the movies a second time.
    if (built_) return;
    built_ = true;
    if (level_directory.empty()) {
        if (auto* level = dynamic_cast<LevelRoot*>(parent())) level_directory = level->level_directory();
    }
    build_movies();
}

void LevelIntroDirector::build_movies() {
    const std::optional<EntryPlan> plan = OriginalCameraCatalog::entry_for(level_directory);
    if (!plan) return;
    engine::Node* wolf = parent() ? parent()->find_child(PLAYER_NODE) : nullptr;
    std::string name = plan->first;
    for (int step = 0; step < MAX_CHAIN && !name.empty(); ++step) {
        const std::optional<CameraDescriptor> descriptor = OriginalCameraCatalog::named(name);
        // The count check ends a chain that loops: with A to B to A, the third step finds A's id
        // already held and stops. A record without a cine id also ends the chain, since the id is
        // the key.
        if (!descriptor || !descriptor->cine_id || movies_.count(*descriptor->cine_id)) break;
        const int id = *descriptor->cine_id;
        auto movie = std::make_unique<OriginalSequence>("Movie_" + std::to_string(id));
        movie->sequence_path = descriptor->source;
        movie->allow_skip = true;
        movie->apply_empty_visibility_defaults = true;
        movie->skip_input_delay = SKIP_INPUT_DELAY;
        auto* added = static_cast<OriginalSequence*>(add_child(std::move(movie)));
        added->bind_player(wolf);
        added->finished.connect(this, [this, id](bool) { on_movie_finished(id); });
        movies_[id] = engine::WeakRef<OriginalSequence>(added);
        if (name == plan->last) {
            last_source_ = descriptor->source;
            break;
        }
        name = descriptor->next;
    }
}

std::map<int, engine::Node*> LevelIntroDirector::movies() const {
    std::map<int, engine::Node*> out;
    for (const auto& [id, ref] : movies_) {
        if (OriginalSequence* movie = ref.get()) out[id] = movie;
    }
    return out;
}

bool LevelIntroDirector::start_movie(const std::string& cine_id) {
    if (active_) return false;
    int id = 0;
    const auto [end, error] = std::from_chars(cine_id.data(), cine_id.data() + cine_id.size(), id);
    // The whole text must be the number: "3x" parses as 3 but stops before the x, so it is
    // refused.
    if (error != std::errc() || end != cine_id.data() + cine_id.size()) return false;
    const auto it = movies_.find(id);
    OriginalSequence* movie = it == movies_.end() ? nullptr : it->second.get();
    if (!movie) return false;
    const auto* wolf = dynamic_cast<const WolfContract*>(movie->player());
    if (wolf && wolf->cinematic_controls_locked()) return false;
    if (!movie->start_sequence(false)) return false;
    active_ = engine::WeakRef<OriginalSequence>(movie);
    return true;
}

void LevelIntroDirector::on_movie_finished(int cine_id) {
    // This has to come first, because start_movie refuses while a movie is active and the
    // successor would never start.
    active_.reset();
    const auto it = movies_.find(cine_id);
    OriginalSequence* movie = it == movies_.end() ? nullptr : it->second.get();
    if (!movie) return;
    if (movie->sequence_path == last_source_) {
        intro_finished_ = true;
        return;
    }
    const std::optional<CameraDescriptor> next = OriginalCameraCatalog::next_sequence(movie->sequence_path);
    if (next && next->cine_id) start_movie(std::to_string(*next->cine_id));
}

nlohmann::json LevelIntroDirector::capture_progress() const { return {{"intro_finished", intro_finished_}}; }

void LevelIntroDirector::restore_progress(const nlohmann::json& record) {
    // A missing or mistyped field leaves the flag as it was, while a stored false does set it
    // back.
    if (record.is_object() && record.contains("intro_finished") && record["intro_finished"].is_boolean())
        intro_finished_ = record["intro_finished"].get<bool>();
}

}  // namespace woolbane
