// CinematicPropCollision: solid bodies that follow props moved by cinematics.
#include "levels/cinematic_prop_collision.h"

#include <nlohmann/json.hpp>

#include "data/original_resource.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "contracts/cinematic_prop_director.h"
#include "data/game_space.h"
#include "data/original_solid_builder.h"
#include "save/save_files.h"

namespace woolbane {

using nlohmann::json;

namespace {

// Keeps solid bodies in place with the props that cinematics move. install pairs each such prop
// with the solids of the same resource number and adds one follower per pair. In every physics
// step follow copies a position to the body, from the actor of a playing movie if there is one,
// otherwise from the prop. Restoring a record or the progress moves the prop itself and then calls
// follow, so the body catches up at once.
bool is_prop(const engine::Node& node) {
    const engine::Variant* cls = node.get_meta("original_class");
    return cls && engine::variant_string(*cls) == std::optional<std::string>(CinematicPropCollision::PROP_CLASS);
}

// "%d:%d" of a track's selector and index; "" when either is not a whole number.
std::string track_key(const json& track) {
    if (!track.is_object() || !track.contains("selector") || !track.contains("index")) return "";
    const auto selector = engine::JsonAccess::as_int(track["selector"]);
    const auto index = engine::JsonAccess::as_int(track["index"]);
    if (!selector || !index) return "";
    // The text has to have the same form as the actor keys from world_actors, because
    // apply_played_poses compares the two. Selector 3 with index 12 gives "3:12".
    return std::to_string(*selector) + ":" + std::to_string(*index);
}

}  // namespace

// Returns the number of followers added, which can exceed the number of props. It is 0 when the
// level has no solids node or the director does not implement CinematicPropDirector.
int CinematicPropCollision::install(engine::Node& level, engine::Node& director_node) {
    engine::Node* solids = level.find_child(OriginalSolidBuilder::NODE_NAME);
    auto* director = dynamic_cast<CinematicPropDirector*>(&director_node);
    if (!solids || !director) return 0;
    const std::vector<std::string> movies = director->movie_ids();
    int attached = 0;
    // Followers are attached under the level, which changes its child list: walk a copy.
    std::vector<engine::Node*> children;
    for (const auto& child : level.children()) children.push_back(child.get());
    for (engine::Node* child : children) {
        auto* prop = dynamic_cast<engine::Node3D*>(child);
        const auto res = prop && is_prop(*prop) ? OriginalResource::of(*prop) : std::nullopt;
        if (!res) continue;
        // Gathers each movie and key under which this prop appears as an actor. The order of
        // movie_ids carries over into the links and later decides which movie goes first.
        std::vector<Link> links;
        for (const std::string& movie : movies) {
            for (const auto& [key, actor] : director->world_actors(movie)) {
                if (actor == prop) links.push_back({movie, key});
            }
        }
        // A prop that no movie uses gets no follower, and its solid stays where it was built.
        if (links.empty()) continue;
        for (const auto& candidate : solids->children()) {
            auto* body = dynamic_cast<engine::Node3D*>(candidate.get());
            // Several solids may carry the prop's resource number. The loop does not stop at the
            // first, so a prop with two matching solids gets two followers.
            if (!body || OriginalResource::of(*body) != res) continue;
            auto follower = std::make_unique<CinematicPropCollision>(*prop, *body, director_node, links);
            follower->set_name(NAME_PREFIX + std::to_string(*res));
            level.add_child(std::move(follower));
            ++attached;
        }
    }
    return attached;
}

CinematicPropCollision::CinematicPropCollision(engine::Node3D& prop, engine::Node3D& body, engine::Node& director,
                                               std::vector<Link> links)
    : engine::Node(NAME_PREFIX), prop_(&prop), body_(&body), director_node_(&director), links_(std::move(links)) {
    set_physics_process_priority(PHYSICS_PRIORITY);
}

CinematicPropDirector* CinematicPropCollision::director() const {
    return dynamic_cast<CinematicPropDirector*>(director_node_.get());
}

void CinematicPropCollision::on_ready() {
    add_to_group(CONTROLLER_GROUP);
    // The flag keeps a second on_ready from connecting again, which would run apply_played_poses
    // twice for one signal.
    if (CinematicPropDirector* d = director(); d && !connected_) {
        connected_ = true;
        d->progress_restored().connect(this, [this] { apply_played_poses(); });
    }
    follow();
}

void CinematicPropCollision::physics_process(double) { follow(); }

void CinematicPropCollision::follow() {
    engine::Node3D* body = body_.get();
    engine::Node3D* prop = prop_.get();
    // Prop, body and director are held weakly and may be gone, so each is checked before use.
    // Without a body there is nothing to move.
    if (!body) return;
    if (CinematicPropDirector* d = director()) {
        for (const Link& link : links_) {
            // The first link whose movie is playing and has an actor decides the position. If a
            // playing movie has no actor for the key, the search goes on to the next link and ends
            // at the prop.
            if (!d->movie_playing(link.movie)) continue;
            if (engine::Node3D* actor = d->movie_actor(link.movie, link.key)) {
                body->set_global_position(actor->global_position());
                return;
            }
        }
    }
    // Only the position follows: the body keeps its own rotation.
    if (prop) body->set_global_position(prop->global_position());
}

// Position is saved in world space, but rotation as the node's own value; restore_prop writes them
// back the same way. A prop that is gone gives an empty object.
json CinematicPropCollision::capture_world_state() const {
    const engine::Node3D* prop = prop_.get();
    if (!prop) return json::object();
    return {{"position", SaveFiles::vector(prop->global_position())},
            {"rotation", SaveFiles::vector(prop->rotation())},
            {"visible", prop->visible()}};
}

void CinematicPropCollision::restore_world_state(const json& record) {
    engine::Node3D* prop = prop_.get();
    if (!prop) return;
    // A value of the wrong kind makes the whole record count as missing: nothing of it is applied.
    bool sound = record.is_object();
    // A missing key is acceptable; only a key that is present with an invalid value spoils the
    // record.
    if (sound)
        for (const char* key : {"position", "rotation"})
            if (record.contains(key) && !SaveFiles::valid_vector(record[key])) sound = false;
    if (sound && record.contains("visible") && !record["visible"].is_boolean()) sound = false;
    if (!sound) engine::Log::warning("Checkpoint record of " + name() + " has a value of the wrong kind; it is ignored");
    static const json missing = json::object();
    // A spoiled record is replaced by an empty one instead of ending the restore. The prop then
    // keeps its position and rotation but is still made visible, and the body is still aligned.
    const json& use = sound ? record : missing;
    restore_prop(*prop, use);
}

void CinematicPropCollision::restore_prop(engine::Node3D& target, const json& record) {
    engine::Node3D* prop = &target;
    if (record.contains("position") && SaveFiles::valid_vector(record["position"]))
        prop->set_global_position(SaveFiles::to_vector(record["position"]));
    if (record.contains("rotation") && SaveFiles::valid_vector(record["rotation"]))
        prop->set_rotation(SaveFiles::to_vector(record["rotation"]));
    // Visibility has a default, unlike position and rotation: a record that does not mention it
    // shows a prop that was hidden before.
    bool visible = true;
    if (record.contains("visible") && record["visible"].is_boolean()) visible = record["visible"].get<bool>();
    prop->set_visible(visible);
    follow();
}

// Puts the prop where the movies already played left it, without running them. Links are applied
// in order, so when two played movies both move the prop, the later link has the last word.
void CinematicPropCollision::apply_played_poses() {
    CinematicPropDirector* d = director();
    engine::Node3D* prop = prop_.get();
    if (!d || !prop) return;
    for (const Link& link : links_) {
        if (!d->movie_played(link.movie)) continue;
        const json tracks = d->movie_tracks(link.movie);
        if (!tracks.is_array()) continue;
        for (const json& track : tracks) {
            // The track must belong to this link's actor; a movie's tracks for other actors are
            // passed over.
            if (track_key(track) != link.key || !track.contains("records") || !track["records"].is_array()) continue;
            for (const json& record : track["records"]) {
                if (!record.is_object() || !record.contains("keys") || !record["keys"].is_array() ||
                    record["keys"].empty())
                    continue;
                // Only the final key counts, since it holds the pose at the end of the record: of
                // three position keys, the third is applied and the first two are ignored.
                const json& last = record["keys"].back();
                const auto value = last.is_object() && last.contains("value") ? GameSpace::vector_from_json(last["value"])
                                                                              : std::nullopt;
                const auto opcode = record.contains("opcode") ? engine::JsonAccess::as_int(record["opcode"]) : std::nullopt;
                if (!value || !opcode) continue;
                // Position and rotation are converted by different functions, so the opcode
                // selects both the conversion and the property. Records with other opcodes change
                // nothing, and a later record of the same kind overwrites an earlier one.
                if (*opcode == POSITION_OPCODE) prop->set_global_position(GameSpace::original_point(*value));
                else if (*opcode == ROTATION_OPCODE) prop->set_rotation(GameSpace::rotation_from_units(*value));
            }
        }
    }
    // Aligns the body with the restored prop now instead of at the next physics step.
    follow();
}

}  // namespace woolbane
