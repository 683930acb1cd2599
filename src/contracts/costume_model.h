#pragma once
// CostumeModel: the skinned model of a worn costume (CostumeVisual), as the wolf that wears it, the
// costume items and the guard's recovery see it. The wolf makes it from the costume's scene, gives it
// itself as the actor and keeps it only when it could build its model; callers find it with
// dynamic_cast on the wolf's costume model node.
namespace engine {
class Node;
}

namespace woolbane {

class CostumeModel {
public:
    virtual ~CostumeModel() = default;

    // The wolf the model follows and whose state picks its clips.
    virtual void set_costume_actor(engine::Node* actor) = 0;
    // False when the folder's rig or mesh could not make a model: the wolf then shows its own mesh.
    virtual bool has_model() const = 0;
    // Plays the "action" clip once (the costume's use), when there is one.
    virtual void perform_action() = 0;
    // The guard picks the wolf up (true) or puts it down (false).
    virtual void set_dulo_carried(bool carried) = 0;
};

}  // namespace woolbane
