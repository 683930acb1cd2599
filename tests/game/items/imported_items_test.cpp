// The two bases of items that show a converted level model: their labels from the level's text bank,
// and the poses they lie and are held in.
#include <fstream>

#include "items/imported_original_item.h"
#include "items/imported_preview_item.h"
#include "items_fixture.h"
#include "models/original_cinematic_actor.h"

namespace items_test {
namespace {

using woolbane::ImportedOriginalItem;
using woolbane::ImportedPreviewItem;

// The text is cut at the first line break, then a single colon is dropped from its end.
// "Detector::" therefore keeps one colon, and a text without a line break is used whole.
TEST(ImportedItemLabels, PreviewLabelIsTheFirstLineWithoutItsColon) {
    struct Case {
        const char* text;
        const char* label;
    };
    for (const Case& c : {Case{"Secador:\nSopla aire caliente.", "Secador"}, Case{"Paraguas\nSe abre.", "Paraguas"},
                          Case{"Detector::\nPita.", "Detector:"}, Case{"Solo", "Solo"}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ImportedPreviewItem::label_from_text(c.text), c.label);
    }
}

// The part before the colon is split into words at spaces, underscores and a capital after a small
// letter, then each word gets one leading capital. "hairDryer" becomes two words, while the
// unbroken capitals of "FLUTE" stay one. "imán" shows that a text without a colon is taken whole
// and its accented letter survives.
TEST(ImportedItemLabels, OriginalLabelIsTheNameBeforeItsColonInTitleCase) {
    struct Case {
        const char* text;
        const char* label;
    };
    for (const Case& c : {Case{"FLUTE: plays a tune", "Flute"}, Case{"hairDryer:x", "Hair Dryer"},
                          Case{"mine_DETECTOR", "Mine Detector"}, Case{"sheep costume: baa", "Sheep Costume"},
                          Case{"imán", "Imán"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ImportedOriginalItem::label_from_text(c.text), c.label);
    }
}

class ImportedItems : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        // A text bank for level 03: list 58 (the hair dryer's help) and list 42 (class 41's name).
        nlohmann::json lists = nlohmann::json::array();
        // Sixty lists give indexes 0 to 59, so both 42 and 58 exist before they are filled in.
        for (int i = 0; i < 60; ++i) lists.push_back(nlohmann::json::array({""}));
        lists[58] = nlohmann::json::array({"Secador:\nSopla aire caliente."});
        lists[42] = nlohmann::json::array({"magicFLUTE: toca"});
        const std::string root = content_.path();
        std::ofstream(root + "/assets/localization/text/lvl_03_es.json") << nlohmann::json{{"lists", lists}}.dump();
        std::ofstream(root + "/assets/localization/manifest.json") << R"({"languages": {"es": {"name": "Español"}}, "fallback": "es",
            "levels": {"lvl_01": {"es": "assets/localization/text/lvl_01_es.json"},
                       "lvl_03": {"es": "assets/localization/text/lvl_03_es.json"}}})";
        // Done after the bank and the manifest are written, so that localization loaded earlier
        // does not hide the new level.
        woolbane::GameLocalization::reset_for_tests();
        write_model(root, "assets/levels/lvl_03/models/58", {{"objet", clip(1.0)}, {"link", clip(1.0)}});
    }
};

// The item is built directly because the catalogue makes none of class 58. Its text list is given
// outright here, unlike the original item's, which follows from its class.
TEST_F(ImportedItems, PreviewItemTakesItsHelpTextsFirstLineAndIsHeldInItsLinkPose) {
    auto made = std::make_unique<ImportedPreviewItem>("HairDryer");
    made->set_class_id(58);
    made->set_item_id("dryer");
    made->original_scene = "assets/levels/lvl_03/models/58/worn";
    made->source_level = "lvl_03";
    made->native_text_list = 58;
    auto* dryer = static_cast<ImportedPreviewItem*>(scene->add_child(std::move(made)));
    steps(1);
    EXPECT_EQ(dryer->item_label(), "Secador");
    ASSERT_NE(dryer->original_visual(), nullptr);
    dryer->equip_to(*wolf);
    EXPECT_EQ(dryer->holder(), wolf);
    dryer->restore();
    EXPECT_TRUE(dryer->available());
}

// Class 41 reads list 41 + 1 = 42, whose "magicFLUTE: toca" gives "Magic Flute". No source level
// is set: only the scene path names lvl_03 on this item. The icon's file name carries the class
// number itself, without the added one.
TEST_F(ImportedItems, OriginalItemTakesItsNameFromTheListAfterItsClass) {
    auto made = std::make_unique<ImportedOriginalItem>("Flute");
    made->set_class_id(41);
    made->set_item_id("flute");
    made->original_scene = "assets/levels/lvl_03/models/58/worn";
    auto* flute = static_cast<ImportedOriginalItem*>(scene->add_child(std::move(made)));
    steps(1);
    EXPECT_EQ(flute->item_label(), "Magic Flute");
    EXPECT_EQ(flute->icon_path(), "assets/ui/inventory/icon_41.png");
    ASSERT_NE(flute->original_visual(), nullptr);
    EXPECT_EQ(flute->original_visual()->idle_clip, "objet");
}

}  // namespace
}  // namespace items_test
