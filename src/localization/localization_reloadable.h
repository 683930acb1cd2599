#pragma once
// LocalizationReloadable: an object that re-reads its texts or data files after the player chose
// another language. The language change probes the objects of the current scene for it.
namespace woolbane {

class LocalizationReloadable {
public:
    virtual ~LocalizationReloadable() = default;
    virtual void reload_localization() = 0;
};

}  // namespace woolbane
