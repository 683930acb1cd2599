#pragma once
// WolfCatapultBody: what a catapult does with the wolf's own fall bookkeeping when it lets the wolf
// go: a flight's landing (the height it lands from, no jump origin, a short grace over the void, then
// the fall) and a plain release back to standing. The wolf node (TovikController) derives from it; a
// catapult finds it with dynamic_cast on the wolf.
namespace woolbane {

class WolfCatapultBody {
public:
    virtual ~WolfCatapultBody() = default;
    // The flight is over where the wolf is now: it falls from here, spared the void test for `grace` s.
    virtual void catapult_landing(float grace) = 0;
    // Standing again, its idle variations started over.
    virtual void catapult_release() = 0;
};

}  // namespace woolbane
