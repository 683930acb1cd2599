#pragma once
// MailboxContainer: the saved form of one delivery box, as the level snapshot keeps it among its
// mailbox's records: the box's resource id (-1 for a box of the shared box definition), where it is,
// its state and whether it is held for a rock. A box of the shared definition also keeps the index of
// the item it carries among its mailbox's items ("item_index"), which is what brings it back; a
// shared box saved without it cannot be rebuilt.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace woolbane {

struct MailboxContainer {
    static constexpr int64_t SHARED_RESOURCE = -1;
    static constexpr const char* ITEM_INDEX_KEY = "item_index";

    int64_t resource = SHARED_RESOURCE;
    engine::Vec3 position{0.0f};
    std::string state = "fall";
    bool held = false;
    std::optional<int> item_index;

    nlohmann::json to_json() const;
    // None when a field is missing or wrong (the record is then treated as missing).
    static std::optional<MailboxContainer> from_json(const nlohmann::json& record);
};

}  // namespace woolbane
