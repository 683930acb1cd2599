// The wolf's idle variations.
#include "player/original_tovik_idle.h"

#include <algorithm>
#include <cmath>

#include "models/clip_cue_tracker.h"
#include "player/tovik_controller.h"
#include "contracts/wolf_held_item.h"

namespace woolbane {

// Asked again in every step, so that picking up, dropping or swapping an item restarts the cycle.
// A rocket has its own idle only while the wolf's item costume is empty; with a costume it gets
// the ordinary held-item idle.
std::string OriginalTovikIdle::base_for(const TovikController& wolf) const {
    const WolfHeldItem* item = wolf.held_item();
    if (!item) return IDLE;
    if (item->item_class() == WolfHeldItem::ROCKET && wolf.item_costume.empty()) return ROCKET_IDLE;
    return HELD_ITEM_IDLE;
}

void OriginalTovikIdle::reset(TovikController& wolf) {
    base_clip = base_for(wolf);
    clip = base_clip;
    elapsed = 0.0;
    // Counts the replays after the first play: step() takes one off at the end of a play and moves
    // on when it finds 0, so 3 here means four plays.
    loops_remaining = base_clip == HELD_ITEM_IDLE ? rng.randi_range(HELD_MIN_LOOPS, HELD_MAX_LOOPS)
                                                  : rng.randi_range(BASE_MIN_LOOPS, BASE_MAX_LOOPS);
    wolf.play_anim(clip);
}

void OriginalTovikIdle::start_clip(TovikController& wolf, const std::string& next) {
    clip = next;
    elapsed = 0.0;
    wolf.play_anim(clip);
    wolf.fire_clip_cues(clip, ClipCueTracker::FRESH_CLIP_TIME, 0.0, false);
}

// Alternates between the base clip and one variation. In the held-item cycle the fidget gets a
// count of 0 and so plays once.
void OriginalTovikIdle::next_clip(TovikController& wolf) {
    if (base_clip == HELD_ITEM_IDLE) {
        if (clip == base_clip) {
            const WolfHeldItem* item = wolf.held_item();
            loops_remaining = 0;
            start_clip(wolf, item && item->item_class() == WolfHeldItem::FLUTE ? FLUTE_FIDGET : HELD_ITEM_FIDGET);
        } else {
            loops_remaining = rng.randi_range(HELD_MIN_LOOPS, HELD_MAX_LOOPS);
            start_clip(wolf, base_clip);
        }
        return;
    }
    if (clip == IDLE) {
        const Variant& v = VARIANTS[rng.randi_range(0, int(std::size(VARIANTS)) - 1)];
        // The draw is the whole number of plays, so the one that starts now is taken off: a draw
        // of 5 leaves 4 replays.
        loops_remaining = rng.randi_range(v.min_plays, v.max_plays) - 1;
        start_clip(wolf, v.clip);
    } else {
        loops_remaining = rng.randi_range(BASE_MIN_LOOPS, BASE_MAX_LOOPS) - 1;
        start_clip(wolf, IDLE);
    }
}

void OriginalTovikIdle::step(TovikController& wolf, double delta) {
    const TovikClipPlayer* player = wolf.clip_player();
    const bool playing = player && player->is_playing() && player->current_clip() == clip;
    // Starts over on the first step, when another clip has taken the player's place, or when the
    // held item now asks for a different base.
    if (!playing || clip.empty() || base_clip != base_for(wolf)) reset(wolf);

    const double length = player ? player->clip_length(clip) : 0.0;
    const double previous = elapsed;
    elapsed += delta;
    // The span stops at the clip's end, and the part after the wrap is fired separately below.
    // With a length of 2.0, going from 1.95 by 0.1 covers 1.95 to 2.0 here and the first 0.05 of
    // the replay there.
    wolf.fire_clip_cues(clip, previous, std::min(elapsed, std::max(length, 0.0)), false);
    if (length > 0.0 && elapsed < length) return;
    // A clip of no length counts as one whole play per step, so the variations still move on.
    elapsed = length > 0.0 ? std::fmod(elapsed, length) : 0.0;
    // The rocket idle has no variations, so it loops on without using the count.
    if (base_clip == ROCKET_IDLE) return;
    if (loops_remaining > 0) {
        --loops_remaining;
        wolf.fire_clip_cues(clip, ClipCueTracker::FRESH_CLIP_TIME, elapsed, false);
        return;
    }
    next_clip(wolf);
}

}  // namespace woolbane
