#pragma once
// PackEntryRules: which entry names a content pack may hold. A pack is data only: it may not touch
// the game's start-up configuration (config/), code (scripts/, shaders/), the start gate's scene or
// the update key. Names must also be in the one form the resource lookup matches them in, so that
// comparing them as they stand is comparing what the game will read: no empty or "." parts, no ".."
// anywhere in the name (not even inside a part), no leading "/", no ':', backslash or control
// character. A trailing "/" marks a folder entry.
#include <string>
#include <string_view>

namespace woolbane {

class PackEntryRules {
public:
    static constexpr const char* GATE_SCENE = "scenes/startup/UpdateGate";

    // Why a pack may not hold an entry of this name; "" when it may. `key_path` is the update key's
    // resource path ("" when the key is not a resource).
    static std::string refusal(std::string_view name, std::string_view key_path);

    static bool well_formed(std::string_view name);
    static bool is_protected(std::string_view name, std::string_view key_path);
};

}  // namespace woolbane
