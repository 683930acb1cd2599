// ImportedLevelFoundation: the data-driven level build, step by step in its fixed order.
#include "levels/imported_level_foundation.h"

#include <algorithm>

#include "contracts/sheep_contract.h"
#include "models/original_cinematic_actor.h"
#include "engine/audio/audio_player.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "levels/cinematic_prop_collision.h"
#include "levels/entity_class_table.h"
#include "data/game_space.h"
#include "levels/ice_access.h"
#include "levels/imported_level.h"
#include "levels/level_music.h"
#include "data/level_object_registry.h"
#include "data/level_terrain.h"
#include "levels/local_walking_collision.h"
#include "contracts/mailbox_contract.h"
#include "levels/original_player_boundaries.h"
#include "levels/original_slope_zones.h"
#include "levels/original_snow_effects.h"
#include "levels/original_visual_collision.h"
#include "levels/start_passage_boundary.h"
#include "contracts/wolf_contract.h"
#include "contracts/wolf_motion_link.h"

namespace woolbane {

using nlohmann::json;
using R = LevelObjectRegistry;

bool ImportedLevelFoundation::skips_class(int class_id) {
    return ImportedLevel::is_logic_class(class_id) ||
           std::find(UNBUILT_CLASSES.begin(), UNBUILT_CLASSES.end(), class_id) != UNBUILT_CLASSES.end();
}

void ImportedLevelFoundation::setup(ImportedLevel& level) {
    level_ = &level;
    // 1. The terrain (when the scene's body has none yet) and the wolf-only boundaries.
    LevelTerrain::ensure_loaded(level);
    OriginalPlayerBoundaries::install(level);
    // 2., 4. and 6. The optional files (runtime.json was read with the required ones).
    files_ = FoundationFiles::read(level);
    // 3. The walking profile.
    attach_walking_profile();
    // 5. Solid bodies, except those of the classes whose objects build their own collision.
    level.runtime_solid_classes = files_.excluded_solid_classes();
    level.attach_named_object(R::OBJECT_COLLISIONS);
    // 7. Entities, 8. mailboxes, 9. and 10. the scenery's collision in the clock region.
    build_entities();
    build_mailboxes();
    apply_clock_region();
    // 11. The wolf's start, behind its facing; 12. the HUD hidden, nearest filtering.
    level.place_player(ImportedLevel::StartView::BehindFacing);
    level.reset_view_settings();
    // 13. Level 02's scenery collision and start passage.
    if (level.manifest.level == LEVEL02) build_level02_passage();
    // 14. to 18. The flock, the checkpoints, the pause menu and the directors.
    attach_directors();
    // 19. and 20. Slopes, ice access and snow prints; 21. and 22. the frozen river and the geysers.
    attach_terrain_effects();
    if (files_.has_frozen_river) level.attach_named_object(R::FROZEN_RIVER);
    if (files_.has_geysers) level.attach_named_object(R::GEYSER_NETWORK);
    // 23. The checkpoint snapshot, 24. the flute encounter, 25. the goals.
    level.attach_named_object(R::CHECKPOINT_SAVE);
    if (files_.has_flute_encounter) {
        if (const auto* factory = R::record_factory(R::FLUTE_ENCOUNTER)) {
            if (auto made = (*factory)(level, files_.flute_encounter)) {
                made->set_name(FLUTE_ENCOUNTER_NAME);
                level.add_child(std::move(made));
            }
        } else {
            level.note_not_built(R::FLUTE_ENCOUNTER);
        }
    }
    level.build_goals();
    // 26. The level's track of the music catalog, 27. the summary line.
    if (auto* music = dynamic_cast<engine::AudioPlayer*>(level.find_child("BGMPlayer")))
        LevelMusic::play_catalog_track(*music, level.manifest.level);
    engine::Log::info("[" + level.manifest.level + "] Native foundation: " + std::to_string(level.entity_record_count) +
                      " entities / " + std::to_string(level.manifest.collision_triangles) + " collision triangles");
}

void ImportedLevelFoundation::attach_walking_profile() {
    const json& profiles = FoundationFiles::member(files_.port_balance, "walking_collision_profiles");
    if (!files_.port_balance.contains("walking_collision_profiles")) return;
    auto profile = std::make_unique<LocalWalkingCollision>();
    const std::string source = level_->data_path("port_balance.json") + ": walking_collision_profiles";
    if (profile->set_entries_from_json(profiles, source)) level_->add_child(std::move(profile));
}

// ------------------------------------------------------------------------------------------------
// Entities

void ImportedLevelFoundation::build_entities() {
    ImportedLevel& level = *level_;
    WolfContract* wolf = level.player();
    engine::CappedWarnings warnings(level.data_path("entities.json"));
    for (const EntityRecord& e : level.entities) {
        if (skips_class(e.class_id)) {
            if (!ImportedLevel::is_logic_class(e.class_id))
                level.note_not_built("entity class " + std::to_string(e.class_id) + " (" + e.class_name + ")");
            continue;
        }
        const auto model = level.manifest.models.find(std::to_string(e.model_res));
        if (model == level.manifest.models.end()) continue;

        const EntityClassTable::Dispatch dispatch = EntityClassTable::dispatch({e, model->second, level, files_, warnings});
        const std::string worn = model->second.directory + "/worn";
        const auto* factory = dispatch.plain_model ? nullptr : R::entity_factory(e.class_id);
        // A kind that is not built yet stands in as the plain model too.
        if (!dispatch.plain_model && !factory)
            level.note_not_built(dispatch.kind + " (entity class " + std::to_string(e.class_id) + "); its model stands in");
        std::unique_ptr<engine::Node> made = factory ? (*factory)(EntitySpawn{level, e, model->second, worn, dispatch.fields})
                                                     : R::make_model_actor(worn);
        if (!made) continue;
        engine::Node* node = level.attach_entity(std::move(made), e);
        if (dispatch.offered) offered_[e.res] = node;

        if (wolf) {
            if (auto* sheep = dynamic_cast<SheepContract*>(node)) {
                wolf->respawned().connect(node, [sheep] { sheep->reset_to_home(); });
            } else if (e.class_id == PUSHABLE_ROCK_CLASS || e.class_id == BUSH_CLASS) {
                // The pushed rock and the worn bush are links of the wolf's motion; they go home too.
                if (auto* link = dynamic_cast<WolfMotionLink*>(node))
                    wolf->respawned().connect(node, [link] { link->reset_to_home(); });
            }
        }
        show_plain_model(*node, e, model->second);
    }
}

// A model actor loops its model's idle clip; a preview pose of its resource is taken at time 0 of
// the preview's clip and, when frozen, kept: the idle loop and the actor's frame update stop.
void ImportedLevelFoundation::show_plain_model(engine::Node& node, const EntityRecord& entity,
                                               const ModelEntry& model) const {
    auto* actor = dynamic_cast<OriginalCinematicActor*>(&node);
    if (!actor || model.idle.empty()) return;
    actor->idle(model.idle);
    const auto preview = files_.preview_actors.find(std::to_string(entity.res));
    if (preview == files_.preview_actors.end()) return;
    actor->sample_animation((*preview)["clip"].get<std::string>(), 0.0, false);
    if (preview->value("frozen", false)) {
        actor->idle_clip.clear();
        actor->set_process(false);
    }
}

// ------------------------------------------------------------------------------------------------
// Mailboxes

void ImportedLevelFoundation::build_mailboxes() {
    ImportedLevel& level = *level_;
    const json& runtime = level.runtime;
    for (const json& record : runtime["mailboxes"]) {
        MailboxSetup setup{record, runtime["box"], runtime["sounds"], {}};
        if (record.contains("item_resources")) {
            for (const json& id : record["item_resources"]) {
                const auto it = offered_.find(*engine::JsonAccess::as_int(id));
                if (it != offered_.end()) setup.items.push_back(it->second);
            }
        }
        const std::string name = MAILBOX_NAME_PREFIX + std::to_string(*engine::JsonAccess::as_int(record["res"]));
        engine::Node* node = level.attach_mailbox(name, setup);
        // Its model is made when it is attached, and only then turned to the mailbox's yaw.
        auto* mailbox = dynamic_cast<MailboxContract*>(node);
        engine::Node3D* visual = mailbox ? mailbox->visual() : nullptr;
        if (visual && record.contains("rot")) {
            engine::Vec3 r = visual->rotation();
            r.y = GameSpace::yaw_from_units((*GameSpace::vector_from_json(record["rot"])).y);
            visual->set_rotation(r);
        }
    }
    offered_.clear();   // only the mailboxes need them
}

// ------------------------------------------------------------------------------------------------
// Collision from the scenery

void ImportedLevelFoundation::apply_clock_region() {
    const json& balance = files_.port_balance;
    if (!balance.contains("clock_collision_region")) return;
    const std::string source = level_->data_path("port_balance.json");
    const auto region = OriginalVisualCollision::region_from_json(balance["clock_collision_region"]);
    if (!region) {
        engine::Log::warning("Clock collision region ignored: " + source + ": bad field clock_collision_region");
        return;
    }
    OriginalVisualCollision::setup(*level_, *region, false);
    if (!balance.contains("clock_floor_seams")) return;
    const auto seams = OriginalVisualCollision::seams_from_json(balance["clock_floor_seams"]);
    if (!seams) {
        engine::Log::warning("Floor seams ignored: " + source + ": bad field clock_floor_seams");
        return;
    }
    OriginalVisualCollision::soften_floor_seams(*level_, *region, *seams);
}

void ImportedLevelFoundation::build_level02_passage() {
    OriginalVisualCollision::setup(*level_, LEVEL02_VISUAL_REGION, true);
    level_->add_child(std::make_unique<StartPassageBoundary>());
}

// ------------------------------------------------------------------------------------------------
// Controllers and directors

void ImportedLevelFoundation::attach_directors() {
    ImportedLevel& level = *level_;
    const std::string& id = level.manifest.level;
    for (const char* name : {R::FLOCK, R::CHECKPOINTS, R::PAUSE_MENU}) level.attach_named_object(name);
    if (id == "lvl_02" || id == "lvl_03") level.attach_named_object(R::LEVEL02_QUILLO, R::QUILLO_LESSONS);
    if (id == "lvl_04") level.attach_named_object(R::LEVEL04_CINEMATICS, R::QUILLO_LESSONS);
    if (files_.has_environment) level.attach_named_object(R::LEVEL_ENVIRONMENT);
    if (files_.has_cinematic_triggers) {
        // The props' collision follows the director's movies, whose world actors it has bound now.
        if (engine::Node* director = level.attach_named_object(R::LEVEL_CINEMATICS))
            CinematicPropCollision::install(level, *director);
    }
    if (id == "lvl_06") level.attach_named_object(R::LEVEL06_CINEMATICS, R::QUILLO_LESSONS);
}

void ImportedLevelFoundation::attach_terrain_effects() {
    ImportedLevel& level = *level_;
    if (files_.has_slopes) {
        auto slopes = std::make_unique<OriginalSlopeZones>();
        slopes->set_data(files_.slopes, level.data_path("slopes.json"));
        level.add_child(std::move(slopes));
    }
    if (files_.snow.empty()) return;
    level.add_child(std::make_unique<IceAccess>());
    auto snow = std::make_unique<OriginalSnowEffects>();
    snow->set_data(files_.snow, level.data_path("snow.json"));
    level.add_child(std::move(snow));
}

}  // namespace woolbane
