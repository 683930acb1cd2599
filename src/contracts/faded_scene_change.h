#pragma once
// FadedSceneChange: the faded scene change that the process-wide "LanguageMenu" offers: black over a
// second, the change, two frames, and back in. Callers find it with dynamic_cast on that singleton and
// change the scene at once when it is missing.
#include <string>

namespace woolbane {

class FadedSceneChange {
public:
    virtual ~FadedSceneChange() = default;
    static constexpr const char* NODE_NAME = "LanguageMenu";
    // Refused while another change runs: the answer is false, and a caller that must leave asks again.
    virtual bool change_scene(const std::string& path) = 0;
    // True while a change or the start reveal runs (the screen is fading, black or clearing).
    virtual bool transitioning() const { return false; }
};

}  // namespace woolbane
