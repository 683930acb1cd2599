#pragma once
// StartupWheel: what the start gate asks of the scene it enters when that scene is the language
// wheel: whether it is asking for a language (the first run, no language saved yet). The gate then
// confirms the start of a freshly mounted content pack; a wheel with a language already saved hands
// over to the studio, and the start is confirmed once the studio has been reached.
namespace woolbane {

class StartupWheel {
public:
    virtual ~StartupWheel() = default;
    virtual bool asks_for_language() const = 0;
};

}  // namespace woolbane
