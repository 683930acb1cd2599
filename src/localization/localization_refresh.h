#pragma once
// LocalizationRefresh: an object that shows translated text offers this; after the player picks
// another language in the in-game language overlay, every object of the current scene that offers it
// is asked to fetch its texts again (while the screen is black).
namespace woolbane {

class LocalizationRefresh {
public:
    virtual ~LocalizationRefresh() = default;
    virtual void reload_localization() = 0;
};

}  // namespace woolbane
