#pragma once
// TextureFiltering: the level root's switch between the textures' two looks, 0 nearest filtering and
// 1 linear (F6 and the pause menu). The imported level root derives from it; callers find it with
// dynamic_cast on the level root.
namespace woolbane {

class TextureFiltering {
public:
    virtual ~TextureFiltering() = default;
    virtual int current_texture_profile() const = 0;
    virtual void set_texture_profile(int profile) = 0;
};

}  // namespace woolbane
