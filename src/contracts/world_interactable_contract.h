#pragma once
// WorldInteractableContract: what the action key and the action prompt use of an object the wolf can
// act on (the members of the group "world_interactables": props, presenters, a carried sheep or rock,
// notes, mailboxes, doors; also a climb zone and a carried object outside the group): whether the wolf
// may act on it now, acting on it, and what the prompt calls it. Objects that the prompt names by
// what they are, not by a label of their own, say what they are through kind(). Callers find it with
// dynamic_cast.
#include <optional>
#include <string>

namespace woolbane {

class WolfBody;

class WorldInteractableContract {
public:
    static constexpr const char* GROUP = "world_interactables";

    // The objects the action prompt names by their kind.
    enum class Kind {
        OTHER,
        NOTE,                  // a world note
        MAILBOX,
        TIME_KEEPER,           // the secret clock
        TELESCOPE,
        SIGNPOSTS,
        QUILLO_CONVERSATION,   // a presenter conversation, Quillo's...
        GRUMBO_CONVERSATION,   // ...or Grumbo's
        LEVEL_DOOR,            // a door of the item lab, with its level_label
    };

    virtual ~WorldInteractableContract() = default;

    // Whether the wolf may act on it now (each object asks the wolf's can_use_item itself).
    virtual bool can_interact(WolfBody& wolf) = 0;
    // Acts on it; true when something happened.
    virtual bool interact(WolfBody& wolf) = 0;
    // A label that follows the situation; none: the prompt's own rule for the object.
    virtual std::optional<std::string> action_label(WolfBody& wolf) { return std::nullopt; }

    virtual Kind kind() const { return Kind::OTHER; }
    bool is_presenter_conversation() const {
        return kind() == Kind::QUILLO_CONVERSATION || kind() == Kind::GRUMBO_CONVERSATION;
    }
    // A level door's level name ("" for every other object).
    virtual std::string level_label() const { return ""; }
};

}  // namespace woolbane
