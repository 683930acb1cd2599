#pragma once
// FadedSceneChange: the faded scene change that the process-wide "LanguageMenu" offers: black over a
// second, the change, two frames, and back in. Callers find it with dynamic_cast on that singleton and
// change the scene at once when it is missing.
#include <functional>
#include <string>

namespace woolbane {

class FadedSceneChange {
public:
    virtual ~FadedSceneChange() = default;
    static constexpr const char* NODE_NAME = "LanguageMenu";
    // False (and nothing happens) while another change runs; `finished` is told whether the scene at
    // `path` became current.
    virtual bool change_scene(const std::string& path, std::function<void(bool entered)> finished = {}) = 0;
};

}  // namespace woolbane
