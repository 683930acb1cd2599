#pragma once
// Input events as JSON records, for recordings and for bindings kept in settings files:
// {"type": "key", "pressed": true, "keycode": "W", "physical": "W", ...}.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/input_event.h"

namespace engine {

nlohmann::json input_event_to_json(const InputEvent& event);
// nullptr when the record is not a valid event; `error` then names the field.
std::unique_ptr<InputEvent> input_event_from_json(const nlohmann::json& record, std::string* error = nullptr);

}  // namespace engine
