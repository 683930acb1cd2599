#pragma once
// IceCube: a block of ice that slides on the level (a member of "ice_cubes"). What reads it needs its
// underside: the wolf's ice access, pressure plates, mine triggers and breakable ground, which all
// weigh or meet it by where it rests. Callers find it with dynamic_cast.
namespace woolbane {

class IceCube {
public:
    static constexpr const char* GROUP = "ice_cubes";

    virtual ~IceCube() = default;
    // The world height of its underside.
    virtual float bottom() const = 0;
};

}  // namespace woolbane
