#pragma once
// LocalizationContract: an object that shows translated texts and reads them again after a change of
// language (the inventory's records, the action prompt, the items). The language change probes every
// object for it with dynamic_cast.
namespace woolbane {

class LocalizationContract {
public:
    virtual ~LocalizationContract() = default;
    virtual void reload_localization() = 0;
};

}  // namespace woolbane
