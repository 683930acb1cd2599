/*
 * Looks up a level's planned opening and wraps its director and last movie in an object that the
 * level entry can question and start. The search runs once, in intro_for, and either finds the
 * whole pair or returns null. The wrapper keeps only weak references, so each of its answers
 * allows for a director or movie that has since gone.
 */
#include "cinematics/catalogue_entry_intro.h"

#include <map>
#include <optional>
#include <string>

#include "contracts/level_director_contract.h"
#include "cinematics/original_camera_catalog.h"
#include "cinematics/original_sequence.h"
#include "contracts/level_root.h"

namespace woolbane {

namespace {

// The pair found for one level; the director and the movies are the level's, held weakly.
class PlannedPair : public EntryIntro {
public:
    PlannedPair(engine::Node* director, OriginalSequence* last, std::optional<int> first_id)
        : director_(director), last_(last), first_id_(first_id) {}

    // A director that is gone counts as finished, so code waiting for the intro is not held up for
    // good.
    bool intro_finished() const override { return !director() || director()->intro_finished(); }
    bool last_played() const override { return !last_ || last_->played(); }
    bool director_busy() const override { return director() && director()->has_active_movie(); }
    bool start_first() override {
        LevelDirectorContract* d = director();
        return d && first_id_ && d->start_movie(std::to_string(*first_id_));
    }
    // When the last movie is already gone, nothing is connected and done is not called;
    // last_played answers true in that case.
    void on_last_finished(engine::Node* owner, std::function<void()> done) override {
        if (OriginalSequence* last = last_.get())
            last->finished.connect(owner, [done = std::move(done)](bool) { done(); }, true);
    }

private:
    // Resolved again on each call, because the node may have been destroyed since the previous
    // one.
    LevelDirectorContract* director() const { return dynamic_cast<LevelDirectorContract*>(director_.get()); }

    engine::WeakRef<engine::Node> director_;
    engine::WeakRef<OriginalSequence> last_;
    std::optional<int> first_id_;
};

// The first of the director's movies (in cine id order) that plays the named record's file.
OriginalSequence* movie_named(const LevelDirectorContract& director, const std::string& name,
                              std::optional<int>* cine_id = nullptr) {
    const auto record = OriginalCameraCatalog::named(name);
    if (!record) return nullptr;
    for (const auto& [id, node] : director.movies()) {
        auto* movie = dynamic_cast<OriginalSequence*>(node);
        // Movies are matched by sequence file, not by map key, and the id handed back is the
        // catalogue record's. cine_id is written only on a match.
        if (!movie || movie->sequence_path != record->source) continue;
        if (cine_id) *cine_id = record->cine_id;
        return movie;
    }
    return nullptr;
}

}  // namespace

CatalogueEntryIntro& CatalogueEntryIntro::instance() {
    static CatalogueEntryIntro source;
    return source;
}

std::unique_ptr<EntryIntro> CatalogueEntryIntro::intro_for(engine::Node& level_root) {
    const auto* level = dynamic_cast<const LevelRoot*>(&level_root);
    const auto plan = OriginalCameraCatalog::entry_for(level ? level->level_directory() : std::string());
    if (!plan) return nullptr;
    engine::Node* director_node = level_root.find_child(plan->director);
    const auto* director = dynamic_cast<const LevelDirectorContract*>(director_node);
    if (!director) return nullptr;
    std::optional<int> first_id;
    OriginalSequence* first = movie_named(*director, plan->first, &first_id);
    OriginalSequence* last = movie_named(*director, plan->last);
    if (!first || !last) return nullptr;
    return std::make_unique<PlannedPair>(director_node, last, first_id);
}

}  // namespace woolbane
