#pragma once
// BonusMenuContract: the studio's bonus menu (the studio root's child "Bonuses") as the pause menu
// sees it: while it is open, it takes the events. Callers find it with dynamic_cast on that child.
namespace woolbane {

class BonusMenuContract {
public:
    static constexpr const char* NODE_NAME = "Bonuses";
    virtual ~BonusMenuContract() = default;
    virtual bool is_open() const = 0;
};

}  // namespace woolbane
