#pragma once
// ItemDefinitions: the item definitions file assets/items/definitions.json, one record per item class
// keyed by the class id written as decimal text: the item's folder name under assets/items ("slug"),
// the Spanish source text of its label ("label") and the path of its mesh ("mesh"), each optional. A
// bad record is left out with one warning; a missing file has no records.
#include <map>
#include <string>

namespace woolbane {

struct ItemDefinition {
    std::string slug;    // "" when the record has none
    std::string label;   // "" when the record has none
    std::string mesh;    // "" when the record has none
};

class ItemDefinitions {
public:
    ItemDefinitions() = delete;

    static constexpr const char* PATH = "assets/items/definitions.json";

    static std::map<int, ItemDefinition> read();
};

}  // namespace woolbane
