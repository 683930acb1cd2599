// SlideRuleOverrides: owner-counted overrides of a character body's two sliding rules.
#include "levels/slide_rule_overrides.h"

#include <algorithm>
#include <vector>

#include "engine/physics/character_body.h"

namespace woolbane {

namespace {

// An owner is matched by its address in key and never read through it; node is the weak handle
// that tells prune whether the owner still exists.
struct Owner {
    engine::WeakRef<engine::Node> node;
    const engine::Node* key = nullptr;
    SlideRuleOverrides::Rules rules;
};

// One overridden body. The entry lives only while it has owners, so original is captured anew the
// next time a first owner arrives.
struct Entry {
    engine::WeakRef<engine::Node> body;
    engine::CharacterBody* key = nullptr;
    SlideRuleOverrides::Rules original;
    std::vector<Owner> owners;   // in the order they applied first
};

// Only the main thread touches level objects, so a plain list is enough.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

void set_rules(engine::CharacterBody& body, const SlideRuleOverrides::Rules& rules) {
    body.wall_min_slide_angle = rules.wall_min_slide_angle;
    body.floor_block_on_wall = rules.floor_block_on_wall;
}

// Forgets bodies that are gone and owners that were freed without withdrawing.
void prune() {
    auto& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !e.body; }), list.end());
    for (Entry& e : list) {
        // The body's rules are rewritten only when an owner really went, so a plain query leaves a
        // body with living owners untouched.
        const size_t before = e.owners.size();
        e.owners.erase(std::remove_if(e.owners.begin(), e.owners.end(), [](const Owner& o) { return !o.node; }),
                       e.owners.end());
        if (e.owners.size() == before) continue;
        engine::CharacterBody* body = e.key;   // alive: its weak handle still reads
        set_rules(*body, e.owners.empty() ? e.original : e.owners.back().rules);
    }
    // Ownerless entries go last, because the loop above still needs their original rules to put
    // back on the body.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.owners.empty(); }), list.end());
}

Entry* find(const engine::CharacterBody& body) {
    for (Entry& e : entries()) {
        // The address alone could match a new body placed where a freed one stood, so the weak
        // handle must lead to the same body too.
        if (e.key == &body && e.body.get() == &body) return &e;
    }
    return nullptr;
}

}  // namespace

void SlideRuleOverrides::apply(engine::CharacterBody& body, const engine::Node* owner, Rules rules) {
    prune();
    Entry* entry = find(body);
    if (!entry) {
        // The body's rules are read here, before set_rules below overwrites them; captured later,
        // the override itself would be restored as the original.
        entries().push_back(Entry{engine::WeakRef<engine::Node>(&body), &body,
                                  Rules{body.wall_min_slide_angle, body.floor_block_on_wall}, {}});
        // This pointer into the list holds only until the list next grows or shrinks.
        entry = &entries().back();
    }
    auto it = std::find_if(entry->owners.begin(), entry->owners.end(), [&](const Owner& o) { return o.key == owner; });
    if (it == entry->owners.end()) {
        entry->owners.push_back(Owner{engine::WeakRef<engine::Node>(const_cast<engine::Node*>(owner)), owner, rules});
    } else {
        // A repeated call keeps the owner's place in the list. With A, B, then A again, A's rules
        // are in force now, but B is still last, and its rules return if a later owner C comes and
        // leaves.
        it->rules = rules;
    }
    set_rules(body, rules);
}

void SlideRuleOverrides::release(engine::CharacterBody& body, const engine::Node* owner) {
    prune();
    Entry* entry = find(body);
    if (!entry) return;
    auto it = std::find_if(entry->owners.begin(), entry->owners.end(), [&](const Owner& o) { return o.key == owner; });
    if (it == entry->owners.end()) return;
    entry->owners.erase(it);
    if (!entry->owners.empty()) {
        // This also runs when an earlier owner leaves: with A and B present, A's release just
        // writes B's rules again.
        set_rules(body, entry->owners.back().rules);
        return;
    }
    set_rules(body, entry->original);
    auto& list = entries();
    // The index comes from the entry's offset in the vector's storage; entry must not be used
    // after the erase.
    list.erase(list.begin() + (entry - list.data()));
}

// Even this query prunes first, so it can write rules back to bodies whose owners were freed.
bool SlideRuleOverrides::holds(const engine::CharacterBody& body, const engine::Node* owner) {
    prune();
    const Entry* entry = find(body);
    return entry && std::any_of(entry->owners.begin(), entry->owners.end(), [&](const Owner& o) { return o.key == owner; });
}

std::optional<SlideRuleOverrides::Rules> SlideRuleOverrides::captured(const engine::CharacterBody& body) {
    prune();
    if (const Entry* entry = find(body)) return entry->original;
    return std::nullopt;
}

// Reads the body as it stands, without pruning.
SlideRuleOverrides::Rules SlideRuleOverrides::current(const engine::CharacterBody& body) {
    return Rules{body.wall_min_slide_angle, body.floor_block_on_wall};
}

}  // namespace woolbane
