// The geyser network: entry geysers, outputs and whirlpools, and the actors they carry.
#include "mechanics/original_geyser_network.h"

#include <algorithm>

#include "contracts/frozen_river_contract.h"
#include "contracts/game_item_contract.h"
#include "contracts/geyser_sheep.h"
#include "contracts/level_root.h"
#include "contracts/sheep_contract.h"
#include "contracts/wolf_body.h"
#include "contracts/wolf_motion_link.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {

namespace {

// The groups candidates() walks after the wolf, in this order: sheep, rocks, items. The order
// decides who is taken first when several are inside one geyser.
constexpr const char* SHEEP_GROUP = "sheep_targets";
constexpr const char* ROCK_GROUP = "pushable_rocks";
constexpr const char* ITEM_GROUP = "game_items";

// Entry phases.
constexpr const char* IDLE = "idle";
constexpr const char* ACTIVE = "active";
constexpr const char* CORKED = "corked";
// suck and transit are set by capture() and step_passengers(), not by the entry's own clock.
constexpr const char* SUCK = "suck";
constexpr const char* TRANSIT = "transit";
// Whirlpool phases besides idle, suck and transit.
constexpr const char* WATER_WAIT = "water_wait";
// A whirlpool runs idle, water_wait, water_in, suck, water_out, transit and back to idle.
constexpr const char* WATER_IN = "water_in";
constexpr const char* WATER_OUT = "water_out";

// Geyser clips.
constexpr const char* OPENING = "torna3";
constexpr const char* OUTPUT_SPOUTING = "tostand2";
constexpr const char* CLOSING = "torna4";
constexpr const char* CLOSED = "stand0";
constexpr const char* ENTRY_OPEN = "tostand1";
constexpr const char* ENTRY_CLOSING = "torna4a";
// Whirlpool clips.
constexpr const char* POOL_STILL = "stand";
constexpr const char* POOL_WHIRL = "whirl";
constexpr const char* POOL_SUCK = "whirl1";
constexpr const char* POOL_OUT = "whirl2";

// A node without a place in space counts as standing at the origin, and place() leaves it alone.
engine::Vec3 position_of(const engine::Node& node) {
    const auto* spatial = dynamic_cast<const engine::Node3D*>(&node);
    return spatial ? spatial->global_position() : engine::Vec3(0.0f);
}

void place(engine::Node& node, const engine::Vec3& at) {
    if (auto* spatial = dynamic_cast<engine::Node3D*>(&node)) spatial->set_global_position(at);
}

template <typename Record>
auto find_actor(std::vector<Record>& list, const engine::Node* actor) {
    return std::find_if(list.begin(), list.end(), [actor](const Record& r) { return r.actor.get() == actor; });
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// [SECTION] set-up

OriginalGeyserNetwork::OriginalGeyserNetwork() : engine::Node(NODE_NAME) {
    add_to_group(GROUP);
    set_physics_process_priority(PHYSICS_PRIORITY);
}

OriginalGeyserNetwork::~OriginalGeyserNetwork() = default;

// Has to be called before on_ready(), which reads the level's files only when no data was given
// and builds the sites once.
void OriginalGeyserNetwork::set_data(nlohmann::json records, const std::string& source, PropSoundTable::Table sounds) {
    records_ = std::move(records);
    source_ = source;
    sounds_ = std::move(sounds);
    has_data_ = true;
}

void OriginalGeyserNetwork::on_ready() {
    engine::Node* root = parent();
    level_ = engine::WeakRef<engine::Node>(root);
    auto* level = dynamic_cast<LevelRoot*>(root);
    if (!has_data_ && level) {
        source_ = level->data_path(DATA_FILE);
        auto read = engine::JsonAccess::read_resource(source_);
        if (read && !read->is_array()) engine::Log::warning("Geysers ignored: " + source_ + ": not a list of records");
        // A file that cannot be read and one that is not a list both end as an empty list, so the
        // network has no sites and its steps find nothing to do.
        records_ = read && read->is_array() ? std::move(*read) : nlohmann::json::array();
        sounds_ = PropSoundTable::read(level->data_path(SOUND_BANK_FILE));
        has_data_ = true;
    }
    engine::Node* player = level ? level->player_node() : nullptr;
    if (!player && tree()) {
        // Without a player from the level, the first member of the wolf group stands in.
        const auto members = tree()->group_members(WolfContract::GROUP);
        if (!members.empty()) player = members.front();
    }
    wolf_ = engine::WeakRef<engine::Node>(player);
    if (auto* w = dynamic_cast<WolfContract*>(player)) w->respawned().connect(this, [this] { reset(); });
    // Looked up once; step_whirlpool() uses it to leave the wolf to the river.
    frozen_river_ = root && root->find_child(FROZEN_RIVER_NODE) != nullptr;
    build_sites();
}

// Builds a site for each readable record with a model, drops those that feed nothing, then sets
// the starting states. Passengers and jets hold indices into sites, so the list must not be
// reordered or cut while anything is carried.
void OriginalGeyserNetwork::build_sites() {
    sites.clear();
    engine::CappedWarnings warnings(source_);
    engine::Node* root = level_.get();
    if (!records_.is_array() || !root) return;
    for (size_t i = 0; i < records_.size(); ++i) {
        auto record = GeyserRecord::read(records_[i], source_, i, warnings);
        if (!record) continue;
        auto* model = dynamic_cast<engine::Node3D*>(root->find_child(record->node_name()));
        if (!model) {
            warnings.warn("geyser model", [&] {
                return "Geyser record skipped: " + source_ + ": [" + std::to_string(i) + "]: no model actor \"" +
                       record->node_name() + "\"";
            });
            continue;
        }
        sites.emplace_back(std::move(*record), *model);
    }
    // An entry or whirlpool feeding no output geyser could never let anything out.
    std::vector<GeyserSite> kept;
    for (GeyserSite& site : sites) {
        if (!site.record.is_output()) {
            const int wanted = site.record.output;
            const bool found = std::any_of(sites.begin(), sites.end(), [wanted](const GeyserSite& s) {
                return s.record.is_output() && s.record.res == wanted;
            });
            if (!found) {
                warnings.warn("geyser output", [&] {
                    return "Geyser record skipped: " + source_ + ": " + site.record.node_name() + ".output: no output geyser " +
                           std::to_string(wanted);
                });
                site.stop_sound();
                continue;
            }
        }
        kept.push_back(std::move(site));
    }
    sites = std::move(kept);
    // The starting states wait until the list is final, because output_of() searches sites and
    // returns a pointer into it.
    for (GeyserSite& site : sites) {
        if (site.record.is_output()) site.active = site.record.always;
    }
    for (GeyserSite& site : sites) {
        if (!site.record.is_entry()) continue;
        // An entry that feeds an always spouting output starts open instead of waiting through
        // idle_seconds first.
        if (const GeyserSite* out = output_of(site); out && out->record.always) site.phase = ACTIVE;
    }
}

// The pointer is into sites and holds only while that vector is unchanged. Null when no output has
// the wanted id.
GeyserSite* OriginalGeyserNetwork::output_of(const GeyserSite& site) {
    for (GeyserSite& s : sites)
        if (s.record.is_output() && s.record.res == site.record.output) return &s;
    return nullptr;
}

WolfBody* OriginalGeyserNetwork::wolf() const { return dynamic_cast<WolfBody*>(wolf_.get()); }

// The first test matters once the wolf is gone: a null actor would otherwise equal the null
// reference and pass for the wolf.
bool OriginalGeyserNetwork::is_wolf(const engine::Node* actor) const { return actor && actor == wolf_.get(); }

std::string OriginalGeyserNetwork::sound_path(int id) const { return PropSoundTable::find(sounds_, id); }

// ------------------------------------------------------------------------------------------------
// [SECTION] physics step

void OriginalGeyserNetwork::physics_process(double delta) {
    WolfBody* w = wolf();
    // Taken before anything moves; it decides both the reset on death and whether a cinematic lock
    // stops the step. With no wolf it is false.
    const bool wolf_inside = holds(wolf_.get());
    // 1. A wolf that dies inside resets the network; nothing else moves while it dies.
    if (w && w->is_dying()) {
        if (wolf_inside) reset();
        return;
    }
    // 2. Nothing happens while a cinematic holds the wolf, unless the network itself does.
    if (w && w->cinematic_controls_locked() && !wolf_inside) return;
    // 3. Cooldowns.
    for (Cooldown& c : cooldowns) c.seconds -= delta;
    // Runs before the captures, so an actor whose cooldown ends in this step can be taken again in
    // this step.
    std::erase_if(cooldowns, [](const Cooldown& c) { return c.seconds <= 0.0 || !c.actor.get(); });
    // 4. to 8.
    step_outputs(delta);
    // Outputs are stepped first, so that what happens here overrides them: a rock that corks an
    // entry silences its output after step_outputs() has set it, and the jets see the final value.
    for (GeyserSite& site : sites) {
        if (site.record.is_entry()) step_entry(site, delta);
        else if (site.record.is_whirlpool()) step_whirlpool(site, delta);
    }
    // Passengers come before the jets, so one that leaves its entry is already carried by its
    // output in the same step.
    step_passengers(delta);
    start_jets();
    step_jets(delta);
}

// Works out anew which outputs spout, from the time left and the corks, then picks clip and sound
// to match.
void OriginalGeyserNetwork::step_outputs(double delta) {
    const std::string rumble = sound_path(GEYSER_SOUND);
    for (GeyserSite& out : sites) {
        if (!out.record.is_output()) continue;
        // The time runs down even while the output is corked, so a cork uses up the spout and does
        // not postpone it.
        if (!out.record.always) out.remaining = std::max(0.0, out.remaining - delta);
        // corks has one element for each corked entry. With two entries blocked, clearing one
        // still leaves the output shut.
        out.active = (out.record.always || out.remaining > 0.0) && out.corks.empty();
        if (out.active) {
            out.pose_then_loop(OPENING, OUTPUT_SPOUTING, delta);
        } else if (out.shows(OPENING) || out.shows(OUTPUT_SPOUTING) || (out.shows(CLOSING) && !out.clip_finished())) {
            // The closing clip plays only after the output has been open, and until it has
            // finished; an output that never spouted goes straight to the closed pose.
            out.pose(CLOSING, false, delta);
        } else {
            out.pose(CLOSED, true, delta);
        }
        out.sound(rumble, out.active);
    }
}

// Runs one entry geyser: corked, swallowing, or cycling between idle and active. Only an active
// entry looks for actors.
void OriginalGeyserNetwork::step_entry(GeyserSite& entry, double delta) {
    GeyserSite* out = output_of(entry);
    if (!out) return;
    const std::string rumble = sound_path(GEYSER_SOUND);
    // 1. Corked: the rock holds it while it lies inside, and for cork_seconds after it has left.
    if (entry.phase == CORKED) {
        entry.sound(rumble, false);
        engine::Node* rock = entry.victim.get();
        // A rock that has been freed counts as having left.
        const bool present = rock && entry.record.detects(position_of(*rock));
        if (present) {
            // The wait restarts on each step the rock lies inside, so a rock that rolls back in
            // before cork_seconds are up keeps the entry corked.
            entry.time = 0.0;
            if (entry.cork_pull > 0.0) {
                const engine::Vec3 at = position_of(*rock);
                const engine::Vec3 centre = entry.position();
                // Height is left out, so the rock is drawn level toward the centre and never
                // lifted.
                engine::Vec3 toward(centre.x - at.x, 0.0f, centre.z - at.z);
                const float gap = glm::length(toward);
                // The last slice of the pull is cut to the time that remains, so the whole
                // distance does not depend on the step length.
                const float reach = CORK_PULL_SPEED * float(std::min(delta, entry.cork_pull));
                // Capped by the gap, so the rock stops on the centre: with 0.3 to go and a reach
                // of 0.5 it moves 0.3. A gap of zero is skipped, as the division needs a length.
                if (gap > 0.0f) place(*rock, at + toward / gap * std::min(gap, reach));
                entry.cork_pull = std::max(0.0, entry.cork_pull - delta);
            }
        } else {
            entry.time += delta;
            if (entry.time >= entry.record.cork_seconds) {
                // Removes this entry's cork only; others on the same output stay. The entry then
                // opens at once, without an idle wait.
                out->corks.erase(entry.record.res);
                entry.victim.reset();
                entry.phase = ACTIVE;
                entry.time = 0.0;
            }
        }
        entry.pose(ENTRY_OPEN, true, delta);
        return;
    }
    // 2. Swallowing: the passenger drives the phase.
    if (entry.phase == SUCK || entry.phase == TRANSIT) {
        entry.pose(CLOSING, false, delta);
        entry.sound(rumble, false);
        return;
    }
    // Reached only when idle or active, so the cycle's clock stands still while the entry is
    // corked or swallowing.
    entry.time += delta;
    // 3. and 4. The cycle; an output that does not spout all the time spouts as long as the entry was open.
    if (entry.phase == IDLE && entry.time >= entry.record.idle_seconds) {
        // The code below sees the new phase, so an entry can take an actor in the very step it
        // opens.
        entry.phase = ACTIVE;
        entry.time = 0.0;
    } else if (entry.phase == ACTIVE && !out->record.always && entry.time >= entry.record.active_seconds.value_or(0.0)) {
        entry.phase = IDLE;
        entry.time = 0.0;
        // With active_seconds of 6 the entry stays open for 6 s, then closes and its output spouts
        // for the next 6 s, beginning with the next step_outputs().
        out->remaining = entry.record.active_seconds.value_or(0.0);
    }
    // 5. Open: a rock corks it, else the first other actor inside is captured.
    if (entry.phase == ACTIVE) {
        entry.pose_then_loop(OPENING, ENTRY_OPEN, delta);
        // The search runs through the whole list even after an actor is found, because a rock
        // further on still takes precedence.
        engine::Node* taken = nullptr;
        for (engine::Node* actor : candidates()) {
            if (!eligible(*actor) || !entry.record.detects(position_of(*actor))) continue;
            if (actor->is_in_group(ROCK_GROUP)) {
                // The push ends before the cork is set, since from here on the entry moves the
                // rock itself.
                if (auto* link = dynamic_cast<WolfMotionLink*>(actor)) link->stop_push(false);
                entry.victim = engine::WeakRef<engine::Node>(actor);
                entry.phase = CORKED;
                entry.time = 0.0;
                entry.cork_pull = CORK_PULL_SECONDS;
                out->corks[entry.record.res] = engine::WeakRef<engine::Node>(actor);
                out->active = false;   // silenced at once: its jets drop what they carry this step
                // Whoever was found before the rock is let off: the geyser is now shut.
                taken = nullptr;
                break;
            }
            if (!taken) taken = actor;
        }
        if (taken && entry.phase == ACTIVE) {
            // The entry is a reference into sites, so its distance from the start is its index. A
            // copy of the site would break this.
            const size_t index = size_t(&entry - sites.data());
            capture(*taken, index);
        }
    } else if (entry.phase == IDLE) {
        // 6. Closing after an open phase, then closed.
        if (entry.shows(OPENING) || entry.shows(ENTRY_OPEN) || (entry.shows(ENTRY_CLOSING) && !entry.clip_finished()))
            entry.pose(ENTRY_CLOSING, false, delta);
        else
            entry.pose(CLOSED, true, delta);
    }
    // 7.
    entry.sound(rumble, entry.phase == ACTIVE);
}

// Poses the pool by its phase and, when idle, looks for one actor. The later phases are moved on
// by step_passengers().
void OriginalGeyserNetwork::step_whirlpool(GeyserSite& pool, double delta) {
    const std::string& phase = pool.phase;
    if (phase == WATER_IN) pool.pose(POOL_WHIRL, false, delta);
    else if (phase == SUCK) pool.pose(POOL_SUCK, true, delta);
    else if (phase == WATER_OUT) pool.pose(POOL_OUT, false, delta);
    else pool.pose(POOL_STILL, true, delta);
    pool.sound(sound_path(WHIRLPOOL_SOUND), phase == SUCK);
    if (phase != IDLE) return;
    for (engine::Node* actor : candidates()) {
        const bool wolf_actor = is_wolf(actor);
        // Rocks and items float past: a whirlpool takes only the wolf and sheep.
        if (!wolf_actor && !dynamic_cast<SheepContract*>(actor)) continue;
        // An icy river takes the wolf where a whirlpool would: its level's whirlpools leave the wolf alone.
        if (wolf_actor && frozen_river_) continue;
        if (!eligible(*actor) || !pool.record.detects(position_of(*actor))) continue;
        // One actor at a time. The capture moves the pool out of idle, so it looks for nobody else
        // until that one has left.
        capture(*actor, size_t(&pool - sites.data()));
        return;
    }
}

// ------------------------------------------------------------------------------------------------
// [SECTION] actors

std::vector<engine::Node*> OriginalGeyserNetwork::candidates() const {
    // The wolf goes first, so it wins over other actors in the same place. The search before each
    // push keeps a node that is in several groups from being listed twice.
    std::vector<engine::Node*> out;
    if (engine::Node* w = wolf_.get()) out.push_back(w);
    if (const engine::SceneTree* t = tree())
        for (const char* group : {SHEEP_GROUP, ROCK_GROUP, ITEM_GROUP})
            for (engine::Node* n : t->group_members(group))
                if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

// True from the capture until the end of the jet, and false for null, since both lookups return
// null for it.
bool OriginalGeyserNetwork::holds(const engine::Node* actor) const { return passenger(actor) || jet(actor); }

const OriginalGeyserNetwork::Passenger* OriginalGeyserNetwork::passenger(const engine::Node* actor) const {
    if (!actor) return nullptr;
    for (const Passenger& p : passengers)
        if (p.actor.get() == actor) return &p;
    return nullptr;
}

const OriginalGeyserNetwork::Jet* OriginalGeyserNetwork::jet(const engine::Node* actor) const {
    if (!actor) return nullptr;
    for (const Jet& j : jets)
        if (j.actor.get() == actor) return &j;
    return nullptr;
}

bool OriginalGeyserNetwork::cooling(const engine::Node* actor) const {
    return actor && std::any_of(cooldowns.begin(), cooldowns.end(), [actor](const Cooldown& c) { return c.actor.get() == actor; });
}

// Says whether the network may take this actor now. The general tests come first, then those for
// its kind; a rock has no tests of its own.
bool OriginalGeyserNetwork::eligible(engine::Node& actor) const {
    // Hidden actors are out.
    if (actor.is_queued_for_deletion() || !actor.is_inside_tree() || !actor.is_visible_in_tree()) return false;
    // Positions in another world cannot be compared with the geysers' boxes.
    if (const engine::Node* w = wolf_.get(); w && actor.world() != w->world()) return false;
    // Keeps an actor from being captured twice, or again right after a jet has let it go.
    if (holds(&actor) || cooling(&actor)) return false;
    if (const engine::SceneTree* t = tree()) {
        const engine::Node* level = level_.get();
        for (engine::Node* n : t->group_members(FrozenRiverContract::GROUP)) {
            auto* river = dynamic_cast<FrozenRiverContract*>(n);
            // Only rivers under this level count when the level is known. Their cargo is refused,
            // so river and geyser never move one actor at the same time.
            if (river && (!level || level->is_ancestor_of(n)) && river->owns(actor)) return false;
        }
    }
    if (auto* w = dynamic_cast<WolfBody*>(&actor)) return !w->cinematic_controls_locked() && !w->is_dying();
    if (auto* sheep = dynamic_cast<SheepContract*>(&actor)) {
        if (sheep->dead() || sheep->carried_by()) return false;
        auto* held = dynamic_cast<GeyserSheep*>(&actor);
        // A sheep that some other owner is recovering is left to that owner.
        return !(held && held->recovery_owner());
    }
    if (auto* item = dynamic_cast<GameItemContract*>(&actor)) return item->available() && !item->holder();
    return true;
}

// Puts an actor into an entry or whirlpool: saves its state, takes away its collision and sets the
// first phase. From here step_passengers() moves it.
void OriginalGeyserNetwork::capture(engine::Node& actor, size_t index) {
    GeyserSite& site = sites[index];
    WolfBody* w = is_wolf(&actor) ? wolf() : nullptr;
    Passenger p;
    p.actor = engine::WeakRef<engine::Node>(&actor);
    // Has to come before clear_collision(), or the saved state would hold the cleared collision
    // and the actor would never get its own back.
    p.saved = GeyserActorHold::save(actor);
    p.entry = index;
    p.origin = position_of(actor);
    // The wolf goes down for as long as its clip lasts, everyone else for a fixed time.
    p.duration = w ? w->clip_length(WOLF_IN_CLIP) : OTHER_SUCK_SECONDS;
    GeyserActorHold::clear_collision(actor);
    site.time = 0.0;
    if (site.record.is_whirlpool()) {
        p.phase = WATER_WAIT;
        site.phase = WATER_WAIT;
        // The pool's model is brought under the actor: x and z from where it was caught, the
        // height from the top of the first detection box.
        if (engine::Node3D* model = site.model(); model && !site.record.detect.empty())
            model->set_global_position(engine::Vec3(p.origin.x, site.record.detect.front().upper.y - WHIRLPOOL_DEPTH, p.origin.z));
    } else {
        site.phase = SUCK;
        // At a geyser the wolf's clip starts at once; at a whirlpool it waits until the whirl clip
        // has ended, in step_passengers().
        if (w) w->play_anim(WOLF_IN_CLIP);
    }
    if (auto* sheep = dynamic_cast<GeyserSheep*>(&actor); sheep && !sheep->loop_model_clip(SHEEP_CLIP))
        sheep->loop_model_clip(SHEEP_FALLBACK_CLIP);
    passengers.push_back(std::move(p));
}

// Moves each passenger through its phases and sets its site's phase along with it, since the site
// takes its pose and sound from there.
void OriginalGeyserNetwork::step_passengers(double delta) {
    // A passenger freed while inside is dropped, and its entry closes instead of waiting for it.
    std::erase_if(passengers, [this](const Passenger& p) {
        if (p.actor.get()) return false;
        // The test also resets the site, which works because it runs exactly once for each
        // passenger.
        sites[p.entry].phase = IDLE;
        sites[p.entry].time = 0.0;
        return true;
    });
    // No fixed increment: leave_entry() removes the passenger at i and the next one slides into
    // its place.
    for (size_t i = 0; i < passengers.size();) {
        Passenger& p = passengers[i];
        engine::Node& actor = *p.actor.get();
        GeyserSite& site = sites[p.entry];
        p.time += delta;
        if (p.phase == WATER_WAIT) {
            if (p.time >= WHIRL_WAIT_SECONDS) {
                p.phase = site.phase = WATER_IN;
                p.time = site.time = 0.0;
            }
        } else if (p.phase == WATER_IN) {
            if (p.time >= site.clip_length(POOL_WHIRL)) {
                p.phase = site.phase = SUCK;
                p.time = site.time = 0.0;
                if (WolfBody* w = is_wolf(&actor) ? wolf() : nullptr) w->play_anim(WOLF_IN_CLIP);
            }
        } else if (p.phase == WATER_OUT) {
            if (p.time >= site.clip_length(POOL_OUT)) {
                p.phase = site.phase = TRANSIT;
                // So a whirlpool's passenger waits for the length of the pool's out clip and not
                // for transit_seconds on top.
                p.time = site.record.transit_seconds;   // the transit ends on the next step
                site.time = 0.0;
            }
        } else if (p.phase == SUCK) {
            // At half of SUCK_BLEND_SECONDS the actor is halfway to the centre. Past the full time
            // the weight stays at 1 and it rests there until its duration ends.
            const float weight = float(std::min(1.0, p.time / SUCK_BLEND_SECONDS));
            place(actor, glm::mix(p.origin, site.position(), weight));
            if (p.time >= p.duration) {
                actor.set_visible(false);
                // A geyser's passenger goes straight into transit; a whirlpool first plays its out
                // clip.
                p.phase = site.phase = site.record.is_whirlpool() ? WATER_OUT : TRANSIT;
                p.time = site.time = 0.0;
            }
        } else if (p.phase == TRANSIT && p.time >= site.record.transit_seconds) {
            leave_entry(i);
            continue;
        }
        ++i;
    }
}

// Ends a transit: frees the entry, then sends the actor up from the output as a jet.
void OriginalGeyserNetwork::leave_entry(size_t index) {
    // Moved out first, because the erase destroys the element while its saved state is still
    // needed below.
    Passenger p = std::move(passengers[index]);
    passengers.erase(passengers.begin() + std::ptrdiff_t(index));
    engine::Node& actor = *p.actor.get();
    GeyserSite& entry = sites[p.entry];
    GeyserSite* out = output_of(entry);
    entry.phase = IDLE;
    entry.time = 0.0;
    actor.set_visible(true);
    if (!out) {
        // With no output to leave by, the actor gets its state back where it is.
        GeyserActorHold::release(actor, p.saved);
        return;
    }
    out->remaining = entry.record.active_seconds.value_or(DEFAULT_SPOUT_SECONDS);
    // If the output is corked it stays inactive, and step_jets() lets the actor go after a single
    // move.
    out->active = out->corks.empty();   // spouting from this step on, so that the jet below carries it
    place(actor, is_wolf(&actor) ? out->record.wolf_trajectory[0] : out->position());
    // Only the collision returns here, so the actor is solid during the ride. The rest of the
    // saved state travels with the jet until release_jet().
    GeyserActorHold::restore_collision(actor, p.saved);
    start_jet(actor, size_t(out - sites.data()), p.saved, is_wolf(&actor));
}

// Picks up actors that stand in a spouting output without having come through an entry. Those
// already riding, or just let go, are refused by eligible().
void OriginalGeyserNetwork::start_jets() {
    for (size_t i = 0; i < sites.size(); ++i) {
        const GeyserSite& out = sites[i];
        if (!out.record.is_output() || !out.active) continue;
        for (engine::Node* actor : candidates())
            if (eligible(*actor) && out.record.detects(position_of(*actor))) start_jet(*actor, i, std::nullopt, false);
    }
}

// Begins a ride. saved holds the state from before the capture for an actor that came through an
// entry, and is empty for one that walked in.
void OriginalGeyserNetwork::start_jet(engine::Node& actor, size_t output, std::optional<GeyserSavedActor> saved,
                                      bool emerging) {
    Jet j;
    j.actor = engine::WeakRef<engine::Node>(&actor);
    // An actor that walked into a spouting output is saved now, keeping its collision.
    j.saved = saved ? *saved : GeyserActorHold::save(actor);
    j.output = output;
    j.emerging = emerging;
    actor.set_visible(true);
    if (WolfBody* w = is_wolf(&actor) ? wolf() : nullptr) {
        // Only a wolf coming out of the ground has a delay, read from its clip; step_jets() hands
        // it to the speed ramp.
        if (emerging) j.delay = GeyserJetRules::emergence_delay(w->clip_data(WOLF_OUT_CLIP));
        w->set_state(WolfState::FALL);
        w->play_anim(emerging ? WOLF_OUT_CLIP : WOLF_FALL_CLIP);
        // The earlier setting is kept, so that it can be put back when the out clip ends or when
        // the jet is released sooner.
        if (emerging) j.saved.hand_stepped = w->set_clips_hand_stepped(true);
    }
    jets.push_back(std::move(j));
}

// Carries each jet's actor along its output's line and lets it go once the output stops or the
// actor has left the box.
void OriginalGeyserNetwork::step_jets(double delta) {
    std::erase_if(jets, [](const Jet& j) { return !j.actor.get(); });
    for (size_t i = 0; i < jets.size();) {
        Jet& j = jets[i];
        engine::Node& actor = *j.actor.get();
        const GeyserSite& out = sites[j.output];
        WolfBody* w = is_wolf(&actor) ? wolf() : nullptr;
        j.time += delta;
        // The wolf has a line of its own; sheep, rocks and items share the other.
        const auto& line = w ? out.record.wolf_trajectory : out.record.trajectory;
        float speed = GeyserJetRules::speed(w != nullptr, line[0], line[1], position_of(actor));
        if (w) {
            speed *= GeyserJetRules::ramp(j.time, j.delay);
            if (j.emerging && j.time < w->clip_length(WOLF_OUT_CLIP)) {
                // The out clip is posed from the jet's own time, so pose and movement stay
                // together.
                w->pose_clip_at(WOLF_OUT_CLIP, float(j.time));
            } else if (j.emerging) {
                // Happens once, on the first step past the clip's end: clip stepping goes back to
                // its earlier setting and the wolf falls. Clearing the saved value keeps the
                // release from applying it again.
                j.emerging = false;
                if (j.saved.hand_stepped) w->set_clips_hand_stepped(*j.saved.hand_stepped);
                j.saved.hand_stepped.reset();
                w->play_anim(WOLF_FALL_CLIP);
            }
        }
        engine::Vec3 velocity = GeyserJetRules::along(line[0], line[1], speed);
        if (w) {
            const engine::Vec2 move = w->move_vector();
            const engine::Basis basis = w->movement_camera_basis();
            // Steering is added on top of the jet, relative to the camera: a move of (1, 0) adds
            // STEER_SPEED along the camera's x axis.
            velocity += (basis[0] * move.x + basis[2] * move.y) * GeyserJetRules::STEER_SPEED;
        }
        if (auto* body = dynamic_cast<engine::CharacterBody*>(&actor)) {
            // A character body slides along what it meets; other actors are simply placed further
            // on, by velocity times delta.
            body->velocity = velocity;
            body->move_and_slide(delta);
        } else {
            place(actor, position_of(actor) + velocity * float(delta));
        }
        // Tested after the move, so an actor carried out of the box is let go in the same step. As
        // with the passengers, i stays put because the next jet takes its place.
        if (!out.active || !out.record.detects(position_of(actor))) {
            release_jet(i);
            continue;
        }
        ++i;
    }
}

// Gives the actor its saved state back and starts its cooldown. Without that pause it would be
// caught again as it falls back through the same box. A freed actor needs neither.
void OriginalGeyserNetwork::release_jet(size_t index) {
    Jet j = std::move(jets[index]);
    jets.erase(jets.begin() + std::ptrdiff_t(index));
    engine::Node* actor = j.actor.get();
    if (!actor) return;
    GeyserActorHold::release(*actor, j.saved);
    cooldowns.push_back({j.actor, COOLDOWN_SECONDS});
}

void OriginalGeyserNetwork::reset() {
    // Both lists are taken out before anyone is released, so holds() is already false for whatever
    // the releases set off. The clear() calls make the moved-from vectors certain to be empty.
    std::vector<Passenger> inside = std::move(passengers);
    std::vector<Jet> flying = std::move(jets);
    passengers.clear();
    jets.clear();
    for (Passenger& p : inside)
        if (engine::Node* actor = p.actor.get()) GeyserActorHold::release(*actor, p.saved);
    for (Jet& j : flying)
        if (engine::Node* actor = j.actor.get()) GeyserActorHold::release(*actor, j.saved);
    cooldowns.clear();
    for (GeyserSite& site : sites) {
        if (site.record.is_output()) {
            // An output loses only its corks; whether it spouts is worked out again by the next
            // step_outputs().
            site.corks.clear();
            continue;
        }
        // Every entry and whirlpool restarts closed, with its clock at zero and no rock held.
        site.phase = IDLE;
        site.time = 0.0;
        site.victim.reset();
        site.cork_pull = 0.0;
    }
}

// Actors still inside get back their visibility, collision and other saved state when the network
// leaves the tree, instead of staying held by a network that no longer steps.
void OriginalGeyserNetwork::on_exit_tree() { reset(); }

}  // namespace woolbane
