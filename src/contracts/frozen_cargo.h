#pragma once
// FrozenCargo: what a frozen river asks of the frozen wolf it carries: to keep its block of ice on its
// pose after the river or the crane moved it, and, once the crane has set it down on the shore, to
// begin breaking out of the ice. The wolf hands both to its water mode. Callers find it with
// dynamic_cast on the wolf's node.
namespace woolbane {

class FrozenCargo {
public:
    virtual ~FrozenCargo() = default;
    virtual void update_frozen_attachment() = 0;
    virtual void begin_frozen_shore() = 0;
};

}  // namespace woolbane
