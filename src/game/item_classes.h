#pragma once
// Registration of the items: their node types, and the level builds' factories of the item classes.
namespace engine { class ClassRegistry; }

namespace woolbane {

void register_item_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
