#pragma once
// Shared set-up of the elastic band's tests: the items' flat world with the real wolf, its inventory and
// its staged actions, plus the band's model (clip "stand") and the trees' model, written here; trees
// tagged with their resource ids, and the band placed as the level builds place it.
#include <filesystem>
#include <memory>
#include <string>

#include "items/original_elastic_controller.h"
#include "items/original_elastic_item.h"
#include "items/original_elastic_tree.h"
#include "items_fixture.h"

namespace elastic_test {

using namespace items_test;
using woolbane::OriginalElasticController;
using woolbane::OriginalElasticItem;
using woolbane::OriginalElasticTree;
using Mode = OriginalElasticController::Mode;

class ElasticWorld : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        write_model(content_.path(), "assets/levels/lvl_03/models/21", {{"stand", clip(1.0)}});
        write_model(content_.path(), "assets/levels/lvl_03/models/10", {{"stand", clip(1.0)}});
    }

    OriginalElasticTree* add_tree(int res, Vec3 at) {
        auto made = std::make_unique<OriginalElasticTree>();
        made->set_name("Tree_" + std::to_string(res));
        made->set_meta("original_resource", int64_t(res));
        auto* t = static_cast<OriginalElasticTree*>(scene->add_child(std::move(made)));
        t->set_global_position(at);
        return t;
    }
    // The band lying at a point, bound to the wolf after the frame's set-up.
    OriginalElasticItem* add_band(Vec3 at = Vec3(20, 0, 20), nlohmann::json definition = nlohmann::json::object()) {
        auto made = std::make_unique<OriginalElasticItem>();
        made->set_item_id("lvl_02:700");
        made->source_level = "lvl_02";
        made->elastic_definition = std::move(definition);
        band = static_cast<OriginalElasticItem*>(scene->add_child(std::move(made)));
        band->set_global_position(at);
        band->set_home_position(at);
        steps(1);
        controller = band->controller();
        return band;
    }
    // The band in the wolf's paw, collected since the last checkpoint (not kept).
    void hold_band() {
        EXPECT_TRUE(inventory->add_item(band->record(), band, true));
        band->set_owning_inventory(inventory);
        steps(2);
    }
    // Tied to `tree` by the wolf's own staged action.
    void tie_to(OriginalElasticTree* tree) {
        if (!inventory->has_item(band->item_id())) hold_band();
        ASSERT_EQ(band->holder(), wolf);
        ASSERT_TRUE(band->use_item(*wolf).success);
        for (int i = 0; i < 240 && controller->mode != Mode::One; ++i) steps(1);
        ASSERT_EQ(controller->mode, Mode::One);
        steps(120);   // the second stage ends
    }
    // The wolf standing still at a point.
    void put_wolf(Vec3 at) {
        wolf->set_global_position(at);
        wolf->velocity = Vec3(0.0f);
    }

    OriginalElasticItem* band = nullptr;
    OriginalElasticController* controller = nullptr;
};

}  // namespace elastic_test
