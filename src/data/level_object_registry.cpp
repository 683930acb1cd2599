// LevelObjectRegistry: the tables of factories and installers the level builds draw on.
#include "data/level_object_registry.h"

#include "engine/scene/node3d.h"

namespace woolbane {

// Holds the factories and installers in a single static Tables that every function here reaches
// through tables(). Registration fills it, the lookups return pointers into it, and Scope copies
// the whole set on construction and puts it back on destruction, undoing changes made in between.
struct LevelObjectRegistry::Tables {
    std::map<int, EntityFactory> entities;
    std::map<std::string, ObjectFactory, std::less<>> objects;
    std::map<std::string, RecordFactory, std::less<>> records;
    std::map<std::string, Installer, std::less<>> installers;
    MailboxFactory mailbox;
    ModelActorFactory model_actor;
};

struct LevelObjectRegistry::Scope::Saved {
    Tables tables;
};

LevelObjectRegistry::Tables& LevelObjectRegistry::tables() {
    // Built on the first call, so code that registers during static initialisation finds the maps
    // already constructed.
    static Tables t;
    return t;
}

void LevelObjectRegistry::register_entity(int class_id, EntityFactory factory) {
    // Registering the same id again replaces the earlier factory; the string-keyed tables below
    // behave alike.
    tables().entities[class_id] = std::move(factory);
}
void LevelObjectRegistry::register_object(const std::string& node_name, ObjectFactory factory) {
    tables().objects[node_name] = std::move(factory);
}
void LevelObjectRegistry::register_record_object(const std::string& kind, RecordFactory factory) {
    tables().records[kind] = std::move(factory);
}
void LevelObjectRegistry::register_installer(const std::string& kind, Installer installer) {
    tables().installers[kind] = std::move(installer);
}
void LevelObjectRegistry::set_mailbox_factory(MailboxFactory factory) { tables().mailbox = std::move(factory); }
void LevelObjectRegistry::set_model_actor_factory(ModelActorFactory factory) {
    tables().model_actor = std::move(factory);
}

namespace {
template <typename Map>
auto find_in(const Map& map, const auto& key) -> const typename Map::mapped_type* {
    // An entry holding an empty function counts as absent, so a returned pointer can be called.
    // The maps' std::less<> lets a string_view be searched for without building a std::string.
    auto it = map.find(key);
    return it == map.end() || !it->second ? nullptr : &it->second;
}
}  // namespace

const LevelObjectRegistry::EntityFactory* LevelObjectRegistry::entity_factory(int class_id) {
    return find_in(tables().entities, class_id);
}
const LevelObjectRegistry::ObjectFactory* LevelObjectRegistry::object_factory(std::string_view node_name) {
    return find_in(tables().objects, node_name);
}
const LevelObjectRegistry::RecordFactory* LevelObjectRegistry::record_factory(std::string_view kind) {
    return find_in(tables().records, kind);
}
const LevelObjectRegistry::Installer* LevelObjectRegistry::installer(std::string_view kind) {
    return find_in(tables().installers, kind);
}
const LevelObjectRegistry::MailboxFactory* LevelObjectRegistry::mailbox_factory() {
    return tables().mailbox ? &tables().mailbox : nullptr;
}

std::unique_ptr<engine::Node> LevelObjectRegistry::make_model_actor(const std::string& worn_scene) {
    if (tables().model_actor) {
        // A factory that returns null falls through to the plain node, so the caller gets a node
        // either way.
        if (auto actor = tables().model_actor(worn_scene)) return actor;
    }
    // No model actor yet: a plain node that remembers which model it stands for.
    auto node = std::make_unique<engine::Node3D>();
    node->set_meta("model_scene", worn_scene);
    return node;
}

LevelObjectRegistry::Scope::Scope() : saved_(std::make_unique<Saved>(Saved{tables()})) {}
// Replaces the whole set, which invalidates pointers obtained from the lookups. Nested scopes must
// end in reverse order, or an older snapshot is overwritten by a newer one.
LevelObjectRegistry::Scope::~Scope() { tables() = std::move(saved_->tables); }

void LevelObjectRegistry::clear() { tables() = Tables{}; }

}  // namespace woolbane
