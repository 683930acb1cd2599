#pragma once
// BushContract: what the guard asks of the bush the wolf wears (OriginalBush), and what the level
// build connects to the wolf's respawn. The bush node derives from it; the guard finds it with
// dynamic_cast on the wolf's worn bush.
namespace woolbane {

class BushContract {
public:
    virtual ~BushContract() = default;
    // True while the bush is worn, its wearer stands on the floor and it moves slower than 0.05 m/s.
    virtual bool hidden_from_dulo() const = 0;
    // Back home, grown and empty (the wolf put out first); the level's reset after a respawn.
    virtual void reset_to_home() = 0;
};

}  // namespace woolbane
