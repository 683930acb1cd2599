#pragma once
// LevelIntroDirector: the director of a level's intro movies, made for a level whose own lessons and
// cinematics are not there yet. It reads the level's entry plan in the camera catalogue and holds one
// movie for each sequence of the plan's chain, from `first` along `next` to `last`, keyed by the
// catalogue's cine id: skippable after a second, bound to the wolf. A finished movie whose sequence
// names a `next` it holds starts that one; the intro is finished when the plan's last movie ends.
#include <map>
#include <string>

#include "contracts/level_director_contract.h"
#include "cinematics/original_sequence.h"
#include "engine/scene/node.h"

namespace woolbane {

class LevelIntroDirector : public engine::Node, public LevelDirectorContract {
public:
    static constexpr const char* TYPE_NAME = "LevelIntroDirector";
    static constexpr double SKIP_INPUT_DELAY = 1.0;   // seconds before a press skips
    static constexpr int MAX_CHAIN = 16;             // movies followed along `next` at most
    static constexpr const char* PLAYER_NODE = "Player";

    explicit LevelIntroDirector(std::string name = "QuilloLessons");
    const char* type_name() const override { return TYPE_NAME; }

    // The level folder whose plan it reads; by default the level root's `asset_directory`.
    std::string level_directory;

    // --- LevelDirectorContract ---
    bool intro_finished() const override { return intro_finished_; }
    void set_intro_finished(bool finished) override { intro_finished_ = finished; }
    bool has_active_movie() const override { return active_.get() != nullptr; }
    // False while a movie plays, for an unknown id or one that is not a number, while the wolf is
    // held by another movie or presenter, or when the movie refuses to start.
    bool start_movie(const std::string& cine_id) override;
    nlohmann::json capture_progress() const override;
    void restore_progress(const nlohmann::json& record) override;
    std::map<int, engine::Node*> movies() const override;
    void clear_active_movie() override { active_.reset(); }

    OriginalSequence* active_movie() const { return active_.get(); }

    // "level_directory".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;

private:
    void build_movies();
    void on_movie_finished(int cine_id);

    std::map<int, engine::WeakRef<OriginalSequence>> movies_;
    std::string last_source_;
    engine::WeakRef<OriginalSequence> active_;
    bool intro_finished_ = false;
    bool built_ = false;
};

}  // namespace woolbane
