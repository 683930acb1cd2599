// ItemCatalog: item classes by class id.
#include "items/item_catalog.h"

#include "items/dynamite_item.h"
#include "items/fan_item.h"
#include "items/flute_item.h"
#include "items/game_item.h"
#include "items/ghost_costume_item.h"
#include "items/lettuce_item.h"
#include "items/magnet_item.h"
#include "items/perfume_item.h"
#include "items/rocket_item.h"
#include "items/sheep_costume_item.h"

namespace woolbane {

namespace {

// Each table row pairs a class id with an instance of this template, so one function pointer type
// can build any of the listed classes. create_item looks up the row, calls its pointer, stamps
// class id and item id on the new object and hands ownership to the caller.
template <typename T>
std::unique_ptr<GameItem> make() {
    return std::make_unique<T>();
}

}  // namespace

// The array size must match the rows: one too few would leave a zeroed row with class id 0 and a
// null make.
const std::array<ItemCatalog::ItemClass, 10> ItemCatalog::CLASSES{{
    {2, "DynamiteItem", &make<DynamiteItem>},
    {3, "LettuceItem", &make<LettuceItem>},
    {7, "FanItem", &make<FanItem>},
    {10, "RocketItem", &make<RocketItem>},
    {39, "PerfumeItem", &make<PerfumeItem>},
    {41, "FluteItem", &make<FluteItem>},
    {42, "OriginalElasticItem", &make<GameItem>},
    {66, "MagnetItem", &make<MagnetItem>},
    {80, "SheepCostumeItem", &make<SheepCostumeItem>},
    {125, "GhostCostumeItem", &make<GhostCostumeItem>},
}};

const ItemCatalog::ItemClass* ItemCatalog::find(int kind) {
    for (const ItemClass& entry : CLASSES)
        if (entry.class_id == kind) return &entry;
    return nullptr;
}

std::unique_ptr<GameItem> ItemCatalog::create_item(int kind, const std::string& id) {
    const ItemClass* entry = find(kind);
    if (!entry) return nullptr;
    std::unique_ptr<GameItem> item = entry->make();
    // Needed above all for row 42, a plain GameItem made without being told its class.
    item->set_class_id(kind);
    item->set_item_id(id);
    return item;
}

}  // namespace woolbane
