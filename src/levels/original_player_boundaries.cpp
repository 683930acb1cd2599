// OriginalPlayerBoundaries: wolf-only ridges and walls from player_boundaries.json.
#include "levels/original_player_boundaries.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/physics/static_body.h"
#include "levels/imported_level.h"
#include "data/level_collision_layers.h"
#include "data/level_data_reader.h"
#include "data/level_terrain.h"
#include "levels/level_wolf.h"

namespace woolbane {

using engine::Face;
using engine::Vec3;
using nlohmann::json;

namespace {

// Applies in both directions to wall points, `bottom`, `top` and `raise_by`. The `min` and `max`
// corners of a lift are read by as_vec3 without this limit.
constexpr double MAX_COORDINATE = 1e6;

// A missing key, a value that is no number and one out of range all give nullopt, so callers
// report them alike.
std::optional<float> number(const json& record, const char* key) {
    if (!record.contains(key)) return std::nullopt;
    const auto n = engine::JsonAccess::as_number(record[key], -MAX_COORDINATE, MAX_COORDINATE);
    return n ? std::optional<float>(float(*n)) : std::nullopt;
}

// `fault` is a suffix that install_from appends to the list position, as in
// "terrain_vertex_lifts[2].min"; it is empty when the entry itself is not an object.
std::optional<OriginalPlayerBoundaries::VertexLift> read_lift(const json& record, std::string& fault) {
    if (!record.is_object()) return fault = "", std::nullopt;
    OriginalPlayerBoundaries::VertexLift lift;
    const auto min = record.contains("min") ? engine::JsonAccess::as_vec3(record["min"]) : std::nullopt;
    if (!min) return fault = ".min", std::nullopt;
    const auto max = record.contains("max") ? engine::JsonAccess::as_vec3(record["max"]) : std::nullopt;
    if (!max) return fault = ".max", std::nullopt;
    const auto raise = number(record, "raise_by");
    if (!raise) return fault = ".raise_by", std::nullopt;
    lift.min = *min;
    lift.max = *max;
    lift.raise_by = *raise;
    return lift;
}

// Fields are checked in a fixed order and the first bad one is reported. The number of points is
// not checked: a wall with none or one is accepted and gets a body without triangles.
std::optional<OriginalPlayerBoundaries::Wall> read_wall(const json& record, std::string& fault) {
    if (!record.is_object()) return fault = "", std::nullopt;
    OriginalPlayerBoundaries::Wall wall;
    const auto name = record.contains("name") ? engine::JsonAccess::as_string(record["name"]) : std::nullopt;
    if (!name || name->empty()) return fault = ".name", std::nullopt;
    wall.name = *name;
    if (!record.contains("points") || !record["points"].is_array()) return fault = ".points", std::nullopt;
    const json& points = record["points"];
    for (size_t i = 0; i < points.size(); ++i) {
        const json& p = points[i];
        // Both stay empty when the entry is not a pair, so the single test below catches a wrong
        // shape and a bad number. One bad point drops the whole wall, reported for example as
        // "walls[0].points[3]".
        std::optional<double> x, z;
        if (p.is_array() && p.size() == 2) {
            x = engine::JsonAccess::as_number(p[0], -MAX_COORDINATE, MAX_COORDINATE);
            z = engine::JsonAccess::as_number(p[1], -MAX_COORDINATE, MAX_COORDINATE);
        }
        if (!x || !z) return fault = ".points[" + std::to_string(i) + "]", std::nullopt;
        wall.points.emplace_back(float(*x), float(*z));
    }
    const auto bottom = number(record, "bottom");
    if (!bottom) return fault = ".bottom", std::nullopt;
    const auto top = number(record, "top");
    if (!top) return fault = ".top", std::nullopt;
    wall.bottom = *bottom;
    wall.top = *top;
    return wall;
}

// Both ends count as inside, so a box with equal min and max on an axis still catches corners
// lying exactly there.
bool inside(const Vec3& p, const OriginalPlayerBoundaries::VertexLift& lift) {
    return p.x >= lift.min.x && p.x <= lift.max.x && p.y >= lift.min.y && p.y <= lift.max.y && p.z >= lift.min.z &&
           p.z <= lift.max.z;
}

// The body is made even without triangles (a wall of one point, a lift that raised nothing): it
// then stops nothing.
void add_body(engine::Node& parent, const std::string& name, const std::vector<Face>& faces, const std::string& source) {
    auto body = OriginalPlayerBoundaries::boundary_body(name);
    if (!faces.empty()) {
        // No shape may come back even for a non-empty list; the body is then added without one.
        if (auto shape = LevelTerrain::triangle_shape(faces, source)) body->add_shape(std::move(shape));
    }
    parent.add_child(std::move(body));
}

}  // namespace

std::unique_ptr<engine::StaticBody> OriginalPlayerBoundaries::boundary_body(const std::string& name) {
    auto body = std::make_unique<engine::StaticBody>(name);
    body->set_collision_layer(LevelCollisionLayers::WOLF_BOUNDARY);
    // With an empty mask the contact has to come from the other side: install_from adds this layer
    // to the wolf's mask, and without that the wolf would pass through.
    body->set_collision_mask(0);
    return body;
}

std::vector<Face> OriginalPlayerBoundaries::ridge_triangles(const std::vector<Face>& terrain,
                                                            const std::vector<VertexLift>& lifts) {
    std::vector<Face> ridge;
    // `f` is a copy, so the terrain list keeps its heights and the ridge is separate geometry over
    // it. Corners that no lift holds stay at ground height, which joins the ridge to the terrain.
    for (Face f : terrain) {
        bool marked = false;
        for (Vec3* corner : {&f.a, &f.b, &f.c}) {
            for (const VertexLift& lift : lifts) {
                if (!inside(*corner, lift)) continue;
                // The raised height is what the next lift tests. With lift A (y 0 to 5, raise 3)
                // before B (y 6 to 10, raise 1), a corner at 4 goes to 7 and then 8; with B first,
                // it misses B and ends at 7. Corners at the same place in neighbouring triangles
                // get the same result, so the ridge does not tear.
                corner->y += lift.raise_by;
                marked = true;
            }
        }
        if (marked) ridge.push_back(f);
    }
    return ridge;
}

std::vector<Face> OriginalPlayerBoundaries::wall_triangles(const Wall& wall) {
    std::vector<Face> faces;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // list. Three points give two segments and four triangles; the last point is not joined back
    // to the first.
    for (size_t i = 0; i + 1 < wall.points.size(); ++i) {
        const engine::Vec2 p = wall.points[i], q = wall.points[i + 1];
        // The second component of a wall point is world z, hence p.y in the z place.
        const Vec3 pb(p.x, wall.bottom, p.y), qb(q.x, wall.bottom, q.y);
        const Vec3 pt(p.x, wall.top, p.y), qt(q.x, wall.top, q.y);
        // The two triangles share the diagonal from pb to qt. For points (0, 0) and (4, 0), bottom
        // 0 and top 3, they are (0,0,0) (4,0,0) (4,3,0) and (0,0,0) (4,3,0) (0,3,0).
        faces.push_back({pb, qb, qt});
        faces.push_back({pb, qt, pt});
    }
    return faces;
}

void OriginalPlayerBoundaries::install(ImportedLevel& level) { install_from(level, level.data_path(FILE_NAME)); }

// The terrain and the wolf should be in `level` before this call: triangles are gathered and the
// wolf's mask is changed here, once.
void OriginalPlayerBoundaries::install_from(engine::Node& level, const std::string& path) {
    const auto r = LevelDataReader::read(path, false, json());
    if (!r.ok()) {
        engine::Log::warning("Player boundaries skipped: " + r.error);
        return;
    }
    if (r.absent) return;
    const json& data = r.value;
    if (!data.is_object()) {
        engine::Log::warning("Player boundaries skipped: " + path + ": not a record");
        return;
    }
    // Both lists are checked before anything is added, so a field of the wrong type leaves the
    // level and the wolf's mask untouched. From here on a bad entry costs only itself.
    for (const char* key : {"terrain_vertex_lifts", "walls"}) {
        if (data.contains(key) && !data[key].is_array()) {
            engine::Log::warning("Player boundaries skipped: " + path + ": bad field " + key);
            return;
        }
    }

    engine::Node* boundaries = level.add_child(std::make_unique<engine::Node3D>(NODE_NAME));
    if (engine::CharacterBody* wolf = LevelWolf::body(level)) {
        // The bit is added to the existing mask, so the wolf keeps colliding with everything it
        // already met.
        wolf->set_collision_mask(wolf->collision_mask() | LevelCollisionLayers::WOLF_BOUNDARY);
    }

    engine::CappedWarnings warnings(path);
    if (data.contains("terrain_vertex_lifts")) {
        std::vector<VertexLift> lifts;
        const json& list = data["terrain_vertex_lifts"];
        for (size_t i = 0; i < list.size(); ++i) {
            std::string fault;
            if (auto lift = read_lift(list[i], fault)) lifts.push_back(*lift);
            else
                warnings.warn("Terrain lift skipped", [&] {
                    return "Terrain lift skipped: " + path + ": bad field terrain_vertex_lifts[" + std::to_string(i) + "]" + fault;
                });
        }
        // All valid lifts share one ridge body. With none, the terrain triangles are not even
        // gathered.
        if (!lifts.empty()) {
            add_body(*boundaries, RIDGE_NAME, ridge_triangles(LevelTerrain::triangles(level), lifts),
                     path + ": " + RIDGE_NAME);
        }
    }
    if (data.contains("walls")) {
        const json& list = data["walls"];
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string field = "walls[" + std::to_string(i) + "]";
            std::string fault;
            const auto wall = read_wall(list[i], fault);
            if (!wall) {
                warnings.warn("Boundary wall skipped", [&] { return "Boundary wall skipped: " + path + ": bad field " + field + fault; });
                continue;
            }
            // Each wall has its own body under its own name, while the source text uses its list
            // position.
            add_body(*boundaries, wall->name, wall_triangles(*wall), path + ": " + field);
        }
    }
}

}  // namespace woolbane
