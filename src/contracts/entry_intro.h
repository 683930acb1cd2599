#pragma once
// EntryIntro and EntryIntroSource: what the level entry needs of a level's opening pair of sequences.
// The camera catalogue answers, for a level root, the pair its entry plan names (the director named
// by the plan, default "QuilloLessons", and its first and last movies); a level without a plan, a
// missing director or a missing movie has no pair, and the entry opens the iris instead.
#include <functional>
#include <memory>

namespace engine { class Node; }

namespace woolbane {

class EntryIntro {
public:
    virtual ~EntryIntro() = default;
    // The director has already shown the level's intro (this visit or a saved one).
    virtual bool intro_finished() const = 0;
    // The last movie of the pair has been played.
    virtual bool last_played() const = 0;
    // The director is playing a movie now: the pair is under way and is not started again.
    virtual bool director_busy() const = 0;
    // Starts the first movie through the director; false when it could not start.
    virtual bool start_first() = 0;
    // Calls `done` once, when the last movie ends or is skipped; the call is dropped when `owner` is
    // freed first.
    virtual void on_last_finished(engine::Node* owner, std::function<void()> done) = 0;
};

class EntryIntroSource {
public:
    virtual ~EntryIntroSource() = default;
    // The opening pair of the level under `level_root`, or nullptr when it has none.
    virtual std::unique_ptr<EntryIntro> intro_for(engine::Node& level_root) = 0;
};

}  // namespace woolbane
