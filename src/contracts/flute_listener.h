#pragma once
// FluteListener: what the playing flute calls on every member of "dulo_guards" within its radius (the
// sheepdog): the tune comes from `origin`; `zones` are the raw boxes of the ground the charmed guard may
// walk on and `hypnosis` the flute's whole hypnosis record ("refresh_seconds", "speed", ...), both
// empty when the flute's rules have none. The flute calls it every step while it plays, so the spell
// keeps being renewed.
#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace woolbane {

class FluteListener {
public:
    static constexpr const char* GROUP = "dulo_guards";

    virtual ~FluteListener() = default;
    virtual void on_flute(const engine::Vec3& origin, const nlohmann::json& zones, const nlohmann::json& hypnosis) = 0;
};

}  // namespace woolbane
