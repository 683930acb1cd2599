#pragma once
// CarriedObject: what the wolf's carrying walk asks of an object other than a sheep that the wolf lifts
// and carries over its head (a small rock): who carries it. The object node derives from it; the walk
// finds it with dynamic_cast.
namespace engine { class Node; }

namespace woolbane {

class CarriedObject {
public:
    virtual ~CarriedObject() = default;
    // The wolf carrying it, or none.
    virtual engine::Node* carried_by() const = 0;
};

}  // namespace woolbane
