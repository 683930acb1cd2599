// ModelRig: checked reading (and writing) of a model folder's "worn_data.json".
#include "cinematics/model_rig.h"

#include <climits>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/render/resource_file.h"
#include "save/json_checks.h"

namespace woolbane {

using engine::Vec3;
using nlohmann::json;

namespace {

// Collects the first problem while a rig is read; the caller warns once and drops the whole rig.
struct RigReader {
    // Stays empty until a check fails. from_json puts this text, the field's path and what was
    // expected, into its single warning.
    std::string problem;

    // Returns false so that a check can report and leave in one statement. Only the first message
    // is kept, so the innermost field that failed is the one named, whatever the callers above it
    // add.
    bool fail(const std::string& field, const std::string& what) {
        if (problem.empty()) problem = field + ": " + what;
        return false;
    }

    // Both bounds are allowed values. On failure `out` is not touched, so a field keeps the
    // default its struct gave it.
    bool number(const json& value, const std::string& field, double& out, double low, double high) {
        const auto n = JsonChecks::finite_number(value);
        if (!n || *n < low || *n > high) return fail(field, "expected a number in range");
        out = *n;
        return true;
    }

    bool integer(const json& value, const std::string& field, int& out, int low, int high) {
        const auto n = JsonChecks::exact_integer(value, low, high);
        if (!n) return fail(field, "expected a whole number in range");
        out = int(*n);
        return true;
    }

    bool vec3(const json& value, const std::string& field, Vec3& out) {
        const auto v = GameSpace::vector_from_json(value);
        if (!v) return fail(field, "expected three numbers");
        out = *v;
        return true;
    }

    // Vertex positions: either a list of [x, y, z] or a flat list of numbers, three per vertex.
    bool points(const json& value, const std::string& field, std::vector<Vec3>& out) {
        if (!value.is_array()) return fail(field, "expected a list");
        // The first element alone decides the form. An empty list goes on to the flat form, where
        // a length of 0 passes the check and gives no points.
        if (!value.empty() && value[0].is_array()) {
            out.reserve(value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                Vec3 p;
                if (!vec3(value[i], field + "[" + std::to_string(i) + "]", p)) return false;
                out.push_back(p);
            }
            return true;
        }
        // The loop below reads three elements at a time, so this check keeps it inside the list: 6
        // numbers make two vertices, 7 are refused.
        if (value.size() % 3 != 0) return fail(field, "flat list length is not a multiple of 3");
        out.reserve(value.size() / 3);
        for (size_t i = 0; i < value.size(); i += 3) {
            Vec3 p;
            // Packed as a small list so that both forms go through the same vec3 check. The index
            // in the message is the vertex, not the number: a fault among elements 3 to 5 is
            // reported as [1].
            const json triple = json::array({value[i], value[i + 1], value[i + 2]});
            if (!vec3(triple, field + "[" + std::to_string(i / 3) + "]", p)) return false;
            out.push_back(p);
        }
        return true;
    }

    // Keeps every box twice, at the same index in both lists: the raw corners as the file has
    // them, which to_json writes back, and the box converted by GameSpace.
    bool read_boxes(const json& data, ModelRig& rig) {
        // The key is tested before it is read throughout this reader, because operator[] on a
        // const json object must not be given a missing key.
        if (!data.contains("collision_boxes")) return true;
        const json& boxes = data["collision_boxes"];
        if (!boxes.is_array()) return fail("collision_boxes", "expected a list");
        for (size_t i = 0; i < boxes.size(); ++i) {
            const std::string field = "collision_boxes[" + std::to_string(i) + "]";
            const json& b = boxes[i];
            if (!b.is_object() || !b.contains("min") || !b.contains("max")) return fail(field, "expected min and max");
            ModelRig::RawBox raw;
            if (!vec3(b["min"], field + ".min", raw.min) || !vec3(b["max"], field + ".max", raw.max)) return false;
            rig.raw_collision_boxes.push_back(raw);
            rig.collision_boxes.push_back(GameSpace::original_box(raw.min, raw.max));
        }
        return true;
    }

    bool read_joints(const json& data, ModelRig& rig) {
        if (!data.contains("joints")) return true;
        const json& joints = data["joints"];
        if (!joints.is_array()) return fail("joints", "expected a list");
        // Checked before the loop, so an oversized list is refused without reading any joint.
        if (joints.size() > size_t(ModelRig::MAX_JOINT_COUNT)) return fail("joints", "too many joints");
        for (size_t i = 0; i < joints.size(); ++i) {
            const std::string field = "joints[" + std::to_string(i) + "]";
            const json& j = joints[i];
            if (!j.is_object()) return fail(field, "expected an object");
            RigJoint joint;
            if (j.contains("parent")) {
                if (!integer(j["parent"], field + ".parent", joint.parent, INT_MIN / 2, ModelRig::MAX_JOINT_COUNT)) return false;
                // Joint 3 may name 0, 1 or 2, but neither itself nor a later one, and joint 0 can
                // only be a root. This rules out cycles and lets a single pass in list order find
                // each parent already handled.
                if (joint.parent >= int(i)) return fail(field + ".parent", "a parent must come before its child");
                // Any negative parent means a root and is stored as -1, so -7 in the file becomes
                // -1 here and in what to_json writes.
                if (joint.parent < 0) joint.parent = -1;
            }
            if (j.contains("offset") && !vec3(j["offset"], field + ".offset", joint.offset)) return false;
            rig.joints.push_back(joint);
        }
        return true;
    }

    // Fills `clip` as it goes, so after a failure it may be half filled; read_clips adds it to the
    // rig only on success. Duration, cues and frames are all optional.
    bool read_clip(const json& c, const std::string& field, RigClip& clip) {
        if (!c.is_object()) return fail(field, "expected an object");
        if (c.contains("duration") &&
            !number(c["duration"], field + ".duration", clip.duration, 0.0, ModelRig::MAX_CLIP_SECONDS))
            return false;
        // A null cue list counts as absent. Duration and frames have no such exception: a null
        // there fails the rig.
        if (c.contains("sound_cues") && !c["sound_cues"].is_null()) {
            const json& cues = c["sound_cues"];
            if (!cues.is_array()) return fail(field + ".sound_cues", "expected a list");
            for (size_t k = 0; k < cues.size(); ++k) {
                const std::string cf = field + ".sound_cues[" + std::to_string(k) + "]";
                const json& cue = cues[k];
                if (!cue.is_object() || !cue.contains("time") || !cue.contains("sound_id"))
                    return fail(cf, "expected time and sound_id");
                SoundCue out;
                // The time is held to the longest clip allowed, not to this clip's own duration,
                // and it may be negative.
                if (!number(cue["time"], cf + ".time", out.time, -ModelRig::MAX_CLIP_SECONDS, ModelRig::MAX_CLIP_SECONDS) ||
                    !integer(cue["sound_id"], cf + ".sound_id", out.sound_id, -1'000'000'000, 1'000'000'000))
                    return false;
                clip.sound_cues.push_back(out);
            }
        }
        if (c.contains("frames")) {
            const json& frames = c["frames"];
            if (!frames.is_array()) return fail(field + ".frames", "expected a list");
            for (size_t f = 0; f < frames.size(); ++f) {
                const std::string ff = field + ".frames[" + std::to_string(f) + "]";
                const json& frame = frames[f];
                if (!frame.is_object() || !frame.contains("joints") || !frame["joints"].is_array())
                    return fail(ff, "expected joints");
                RigFrame out;
                const json& fj = frame["joints"];
                for (size_t j = 0; j < fj.size(); ++j) {
                    // An entry without "rot" still adds a zero rotation, so position j in
                    // joint_rotations stays entry j of the frame's list.
                    Vec3 rot(0.0f);
                    if (!fj[j].is_object()) return fail(ff + ".joints[" + std::to_string(j) + "]", "expected an object");
                    if (fj[j].contains("rot") && !vec3(fj[j]["rot"], ff + ".joints[" + std::to_string(j) + "].rot", rot))
                        return false;
                    out.joint_rotations.push_back(rot);
                }
                clip.frames.push_back(std::move(out));
            }
        }
        return true;
    }

    bool read_clips(const json& data, ModelRig& rig) {
        if (!data.contains("animations")) return true;
        const json& clips = data["animations"];
        if (!clips.is_object()) return fail("animations", "expected an object");
        for (auto it = clips.begin(); it != clips.end(); ++it) {
            RigClip clip;
            // One bad clip fails the whole rig, not just that clip. The key goes into the field
            // path, so the warning tells which animation it was.
            if (!read_clip(it.value(), "animations." + it.key(), clip)) return false;
            rig.animations.emplace(it.key(), std::move(clip));
        }
        return true;
    }

    bool read_surfaces(const json& data, ModelRig& rig) {
        if (!data.contains("surfaces")) return true;
        const json& surfaces = data["surfaces"];
        if (!surfaces.is_object()) return fail("surfaces", "expected an object");
        for (auto it = surfaces.begin(); it != surfaces.end(); ++it) {
            const std::string field = "surfaces." + it.key();
            const json& s = it.value();
            if (!s.is_object() || !s.contains("verts")) return fail(field, "expected verts");
            RigSurface surface;
            // The vertices must be read first, because the joint list below is checked against
            // their count.
            if (!points(s["verts"], field + ".verts", surface.verts)) return false;
            // No joints at all (absent, or an empty list as a writer may leave it) is a surface of a
            // static model; otherwise every vertex has one.
            if (s.contains("bones") && !(s["bones"].is_array() && s["bones"].empty())) {
                const json& bones = s["bones"];
                // A "bones" value that is not a list, null included, also ends here as an error;
                // only an absent key or an empty list means no joints.
                if (!bones.is_array() || bones.size() != surface.verts.size())
                    return fail(field + ".bones", "expected one joint per vertex");
                for (size_t i = 0; i < bones.size(); ++i) {
                    // A vertex's joint is a whole number, or the first of a list of joints.
                    const json& b = bones[i].is_array() && !bones[i].empty() ? bones[i][0] : bones[i];
                    int bone = 0;
                    // An empty inner list has no first joint to take, so it arrives here as the
                    // list itself and is refused as not being a whole number.
                    if (!integer(b, field + ".bones[" + std::to_string(i) + "]", bone, 0, ModelRig::MAX_JOINT_COUNT)) return false;
                    surface.bones.push_back(bone);
                }
            }
            rig.surfaces.emplace(it.key(), std::move(surface));
        }
        return true;
    }
};

}  // namespace

// The pointer leads into this rig's own map, so it is valid only while the rig lives and the clip
// stays in it. An unknown name gives null.
const RigClip* ModelRig::clip(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

// The surfaces keep their vertices as the file has them; the conversion out of export space is
// made here, on each call. The points of all surfaces run together in one list, with nothing
// marking where one surface ends.
std::vector<Vec3> ModelRig::rest_points() const {
    std::vector<Vec3> out;
    for (const auto& [name, surface] : surfaces)
        for (const Vec3& v : surface.verts) out.push_back(GameSpace::from_export(v));
    return out;
}

// Reads the sections in turn, each only if those before it succeeded, and gives either a complete
// rig or none. `file` serves only to name the source in the warning.
std::optional<ModelRig> ModelRig::from_json(const json& data, const std::string& file) {
    RigReader reader;
    ModelRig rig;
    bool ok = data.is_object() || reader.fail("model_rig", "expected an object");
    if (ok && data.contains("static")) {
        if (!data["static"].is_boolean()) ok = reader.fail("static", "expected true or false");
        else rig.is_static = data["static"].get<bool>();
    }
    // Depends on "static" having been read just above. For a model that is not static the boxes
    // are not looked at, so even a malformed list there does not fail the rig.
    if (ok && rig.is_static) ok = reader.read_boxes(data, rig);
    ok = ok && reader.read_joints(data, rig) && reader.read_clips(data, rig) && reader.read_surfaces(data, rig);
    // The rig may be partly filled at this point; returning nullopt drops all of it, so no caller
    // sees half a model.
    if (!ok) {
        engine::Log::warning(file + ": bad rig field " + reader.problem + "; the model rig is ignored");
        return std::nullopt;
    }
    return rig;
}

// Unreadable text, invalid JSON and a bad field each give nullopt and one warning from here or
// from from_json, so callers need not warn again.
std::optional<ModelRig> ModelRig::load_file(const std::string& path) {
    const auto text = engine::resource_file::read_text(path, engine::DataLimits::MODEL_RIG_BYTES);
    if (!text) {
        engine::Log::warning(path + ": cannot read the model rig");
        return std::nullopt;
    }
    std::string why;
    const std::optional<json> data = engine::JsonAccess::parse_quietly(*text, &why, engine::DataLimits::MODEL_RIG_BYTES);
    if (!data) {
        engine::Log::warning(path + ": the model rig is not valid JSON (" + why + ")");
        return std::nullopt;
    }
    return from_json(*data, path);
}

std::optional<ModelRig> ModelRig::load_directory(const std::string& directory) {
    return load_file(directory + "/" + FILE_NAME);
}

// Gives one shared, read-only rig per directory. The cache key is the directory text as passed, so
// two spellings of one folder make two entries.
std::shared_ptr<const ModelRig> ModelRig::load_shared(const std::string& directory) {
    auto read = [&]() -> std::shared_ptr<const ModelRig> {
        std::optional<ModelRig> rig = load_directory(directory);
        return rig ? std::make_shared<const ModelRig>(std::move(*rig)) : nullptr;
    };
    // Plain files (tools, tests on loose folders) may change under the same path: no cache there.
    if (!engine::ResourceFS::initialized()) return read();
    static std::mutex mutex;
    static uint64_t generation = 0;
    static std::map<std::string, std::shared_ptr<const ModelRig>, std::less<>> cache;
    // Held during the read as well: a second thread asking for the same directory waits and then
    // finds the entry instead of reading the file again. Loads of different directories also wait
    // for each other.
    std::lock_guard lock(mutex);
    // A new generation of the resource file system empties the cache. Rigs already handed out live
    // on through their shared pointers, so old and new copies of a model can exist side by side.
    if (generation != engine::ResourceFS::generation()) {
        cache.clear();
        generation = engine::ResourceFS::generation();
    }
    if (const auto it = cache.find(directory); it != cache.end()) return it->second;
    // A failed load is stored too, as null, so a broken model is read and warned about once per
    // generation instead of on every request.
    return cache.emplace(directory, read()).first->second;
}

// Writes what from_json can read back, leaving out empty sections, which the reader takes as
// absent. The text may differ from the source file: flat vertex lists come out as triples, and a
// vertex that listed several joints keeps only the first.
json ModelRig::to_json(const ModelRig& rig) {
    auto vec = [](const Vec3& v) { return json::array({v.x, v.y, v.z}); };
    json out = json::object();
    if (rig.is_static) {
        out["static"] = true;
        json boxes = json::array();
        // The raw corners are written, not the converted boxes; otherwise reading the result would
        // convert them a second time.
        for (const RawBox& b : rig.raw_collision_boxes) boxes.push_back({{"min", vec(b.min)}, {"max", vec(b.max)}});
        out["collision_boxes"] = boxes;
    }
    if (!rig.joints.empty()) {
        json joints = json::array();
        for (const RigJoint& j : rig.joints) joints.push_back({{"parent", j.parent}, {"offset", vec(j.offset)}});
        out["joints"] = joints;
    }
    if (!rig.animations.empty()) {
        json clips = json::object();
        for (const auto& [name, clip] : rig.animations) {
            json cues = json::array();
            for (const SoundCue& c : clip.sound_cues) cues.push_back({{"time", c.time}, {"sound_id", c.sound_id}});
            json frames = json::array();
            for (const RigFrame& f : clip.frames) {
                json fj = json::array();
                for (const Vec3& r : f.joint_rotations) fj.push_back({{"rot", vec(r)}});
                frames.push_back({{"joints", fj}});
            }
            clips[name] = {{"duration", clip.duration}, {"sound_cues", cues}, {"frames", frames}};
        }
        out["animations"] = clips;
    }
    if (!rig.surfaces.empty()) {
        json surfaces = json::object();
        for (const auto& [name, s] : rig.surfaces) {
            json verts = json::array();
            for (const Vec3& v : s.verts) verts.push_back(vec(v));
            json surface = {{"verts", std::move(verts)}};
            // Left out when empty, which the reader takes as a surface of a static model.
            if (!s.bones.empty()) surface["bones"] = s.bones;
            surfaces[name] = std::move(surface);
        }
        out["surfaces"] = surfaces;
    }
    return out;
}

}  // namespace woolbane
