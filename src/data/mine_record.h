#pragma once
// MineRecord: the checks of a defusable mine's record of mines.json (matched to its entity by `res`):
// a model `directory`, a `pattern` of at least one direction (0 up, 1 right, 2 left, 3 down) and,
// when present, a numeric `phase_seconds` and a true/false `staged`. The level build makes the plain
// model for a record that fails them; the mine itself reads only records that pass.
#include <string>

#include <nlohmann/json.hpp>

namespace woolbane {

class MineRecord {
public:
    MineRecord() = delete;

    static constexpr int DIRECTIONS = 4;

    // "" when the record can be built, else the name of the first field at fault.
    static std::string fault(const nlohmann::json& record);
};

}  // namespace woolbane
