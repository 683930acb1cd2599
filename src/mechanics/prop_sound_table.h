#pragma once
// PropSoundTable: a level's sound table (sound id as decimal text -> sound file) as the props read it
// (the bridge, the secret clock, the leaf heaps). An entry that is not a path is dropped with a
// warning naming the file and id; a table that cannot be read is empty, with one warning.
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace woolbane {

class PropSoundTable {
public:
    using Table = std::map<std::string, std::string>;

    static Table parse(const nlohmann::json& data, const std::string& source);
    static Table read(const std::string& path);
    // The file of `id`, or "" when the table lacks it.
    static std::string find(const Table& table, int id);
};

}  // namespace woolbane
