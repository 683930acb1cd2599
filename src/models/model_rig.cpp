// ModelRig: checked reading (and writing) of a model folder's "worn_data.json".
#include "models/model_rig.h"

#include <climits>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/render/resource_file.h"
#include "data/json_checks.h"

namespace woolbane {

using engine::Vec3;
using nlohmann::json;

namespace {

// Reads a rig's text straight into a ModelRig while the JSON library's parser walks it, without
// building a document: most of a rigged model's file is clip frames, a few numbers in an object
// each, and a document of them costs several times the parse itself. Each value is checked where
// it arrives and each record when it closes; the first problem stops the read. A member given twice
// is a problem too (a document would silently keep the last).
// The parser calls the members below by name.
class RigStreamReader {
public:
    explicit RigStreamReader(ModelRig& rig) : rig_(rig) {}

    // Whether the text held a whole rig; otherwise `problem` says what was wrong, "field: what".
    bool finish() {
        if (!problem.empty() || !syntax_error.empty()) return false;
        if (!read_rig_) return fail("model_rig", "expected an object");
        // The boxes are a static model's only, whichever comes first in the file.
        if (!rig_.is_static) return true;
        if (!boxes_problem_.empty()) {
            problem = boxes_problem_;
            return false;
        }
        for (const ModelRig::RawBox& box : boxes_) {
            rig_.raw_collision_boxes.push_back(box);
            rig_.collision_boxes.push_back(GameSpace::original_box(box.min, box.max));
        }
        return true;
    }

    std::string problem;

    bool null() { return value(json(nullptr)); }
    bool boolean(bool v) { return value(json(v)); }
    bool number_integer(json::number_integer_t v) { return value(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return value(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return value(json(v)); }
    bool string(std::string&) { return value(json(json::value_t::string)); }
    bool binary(json::binary_t&) { return value(json(json::value_t::binary)); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& name) {
        Level& level = levels_.back();
        level.key = name;
        level.next = member(level.kind, name);
        if (level.next == Slot::Ignored || level.kind == Slot::Clips || level.kind == Slot::Surfaces) return true;
        const uint64_t bit = uint64_t(1) << unsigned(level.next);
        if (level.seen & bit) return kept(fail(path(), "given twice"));
        level.seen |= bit;
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        syntax_error = ex.what();
        return false;
    }

    std::string syntax_error;   // the parser's message when the text is not JSON

private:
    // What a value is, by where it stands: the members of records and the elements of lists.
    enum class Slot : uint8_t {
        Rig, Static, Boxes, Box, BoxMin, BoxMax, Joints, Joint, Parent, Offset,
        Clips, Clip, Duration, Cues, Cue, CueTime, CueSound, Frames, Frame, FrameJoints, FrameJoint, Rot,
        Surfaces, Surface, Verts, FirstVert, Vert, FlatVerts, FlatCoord, Coord, Bones, Bone, BoneList, FirstBone,
        Ignored,
    };

    struct Level {
        Slot kind = Slot::Ignored;   // the record or list this level is
        bool object = false;
        Slot next = Slot::Ignored;   // what its next value is
        size_t index = 0;        // lists: the next element's index
        uint64_t seen = 0;       // records: the members met so far (bits of Slot)
        std::string key;         // records: the member being read
    };

    static Slot member(Slot record, const std::string& name) {
        struct Member { Slot record; const char* name; Slot slot; };
        static constexpr Member MEMBERS[] = {
            {Slot::Rig, "static", Slot::Static},          {Slot::Rig, "collision_boxes", Slot::Boxes},
            {Slot::Rig, "joints", Slot::Joints},          {Slot::Rig, "animations", Slot::Clips},
            {Slot::Rig, "surfaces", Slot::Surfaces},      {Slot::Box, "min", Slot::BoxMin},
            {Slot::Box, "max", Slot::BoxMax},             {Slot::Joint, "parent", Slot::Parent},
            {Slot::Joint, "offset", Slot::Offset},        {Slot::Clip, "duration", Slot::Duration},
            {Slot::Clip, "sound_cues", Slot::Cues},       {Slot::Clip, "frames", Slot::Frames},
            {Slot::Cue, "time", Slot::CueTime},           {Slot::Cue, "sound_id", Slot::CueSound},
            {Slot::Frame, "joints", Slot::FrameJoints},   {Slot::FrameJoint, "rot", Slot::Rot},
            {Slot::Surface, "verts", Slot::Verts},        {Slot::Surface, "bones", Slot::Bones},
        };
        // Every member of the clip and surface maps is one, by its name.
        if (record == Slot::Clips) return Slot::Clip;
        if (record == Slot::Surfaces) return Slot::Surface;
        for (const Member& m : MEMBERS)
            if (m.record == record && name == m.name) return m.slot;
        return Slot::Ignored;
    }

    static Slot element(const Level& list) {
        switch (list.kind) {
            case Slot::Boxes: return Slot::Box;
            case Slot::Joints: return Slot::Joint;
            case Slot::Cues: return Slot::Cue;
            case Slot::Frames: return Slot::Frame;
            case Slot::FrameJoints: return Slot::FrameJoint;
            // The first vertex says which form the list has: [x, y, z] lists, or flat numbers.
            case Slot::Verts: return list.index == 0 ? Slot::FirstVert : Slot::Vert;
            case Slot::FlatVerts: return Slot::FlatCoord;
            case Slot::BoxMin: case Slot::BoxMax: case Slot::Offset: case Slot::Rot: case Slot::Vert: return Slot::Coord;
            case Slot::Bones: return Slot::Bone;
            // A vertex's joint is a whole number, or the first of a list of joints.
            case Slot::BoneList: return list.index == 0 ? Slot::FirstBone : Slot::Ignored;
            default: return Slot::Ignored;
        }
    }

    static bool is_vector(Slot s) {
        return s == Slot::BoxMin || s == Slot::BoxMax || s == Slot::Offset || s == Slot::Rot || s == Slot::Vert;
    }

    // ------------------------------------------------------------ where the parser stands

    Slot upcoming() const { return levels_.empty() ? Slot::Rig : levels_.back().next; }

    // "animations.walk.frames[2].joints[0].rot": the field `depth` levels down the record.
    std::string path(size_t depth) const {
        std::string out;
        for (size_t i = 0; i < depth; ++i) {
            const Level& l = levels_[i];
            if (l.kind == Slot::Rig) out += l.key;
            else if (l.object) out += "." + l.key;
            else out += "[" + std::to_string(l.index) + "]";
        }
        return out.empty() ? "model_rig" : out;
    }
    // The next value's field, and the field of the list or record it stands in.
    std::string path() const { return path(levels_.size()); }
    std::string enclosing() const { return path(levels_.size() - 1); }
    // A flat list's numbers are named by their vertex.
    std::string flat_vertex() const { return enclosing() + "[" + std::to_string(levels_.back().index / 3) + "]"; }

    bool fail(const std::string& field, const std::string& what) {
        if (problem.empty()) problem = field + ": " + what;
        return false;
    }

    // A problem in the collision boxes is kept apart, since it only counts for a static model: the
    // rest of the box list is skipped and the read goes on.
    bool kept(bool ok) {
        if (ok) return true;
        size_t boxes = 0;
        while (boxes < levels_.size() && levels_[boxes].kind != Slot::Boxes) ++boxes;
        const bool at_boxes = upcoming() == Slot::Boxes;
        if (boxes == levels_.size() && !at_boxes) return false;
        if (boxes_problem_.empty()) boxes_problem_ = problem;
        problem.clear();
        for (size_t i = boxes; i < levels_.size(); ++i) levels_[i].kind = levels_[i].next = Slot::Ignored;
        if (at_boxes) levels_.back().next = Slot::Ignored;
        return true;
    }

    // A value is complete: the list it stands in moves on.
    bool done() {
        if (levels_.empty() || levels_.back().object) return true;
        Level& list = levels_.back();
        ++list.index;
        list.next = element(list);
        return true;
    }

    // ------------------------------------------------------------ plain values

    bool value(const json& v) {
        if (!kept(take(upcoming(), v))) return false;
        return done();
    }

    bool take(Slot slot, const json& v) {
        switch (slot) {
            case Slot::Ignored: return true;
            case Slot::Static:
                if (!v.is_boolean()) return fail(path(), "expected true or false");
                rig_.is_static = v.get<bool>();
                return true;
            case Slot::Parent: {
                const auto n = JsonChecks::exact_integer(v, INT_MIN / 2, ModelRig::MAX_JOINT_COUNT);
                if (!n) return fail(path(), "expected a whole number in range");
                const int own = int(rig_.joints.size()) - 1;
                if (*n >= own) return fail(path(), "a parent must come before its child");
                rig_.joints.back().parent = *n < 0 ? -1 : int(*n);
                return true;
            }
            case Slot::Duration: return number(v, clip_.duration, 0.0, ModelRig::MAX_CLIP_SECONDS);
            case Slot::Cues: return v.is_null() || fail(path(), "expected a list");   // null: no cues
            case Slot::CueTime:
                return number(v, clip_.sound_cues.back().time, -ModelRig::MAX_CLIP_SECONDS, ModelRig::MAX_CLIP_SECONDS);
            case Slot::CueSound: return whole(v, clip_.sound_cues.back().sound_id, -1'000'000'000, 1'000'000'000);
            case Slot::Bone: case Slot::FirstBone:
                return whole(v, surface_.bones.emplace_back(), 0, ModelRig::MAX_JOINT_COUNT);
            case Slot::Coord: {
                Level& vector = levels_.back();
                const auto c = GameSpace::coordinate_from_json(v);
                if (!c || vector.index >= 3) return fail(enclosing(), "expected three numbers");
                (*vector_)[int(vector.index)] = *c;
                return true;
            }
            case Slot::FirstVert: levels_.back().kind = Slot::FlatVerts; [[fallthrough]];
            case Slot::FlatCoord: {
                const size_t i = levels_.back().index;
                const auto c = GameSpace::coordinate_from_json(v);
                if (!c) return fail(flat_vertex(), "expected three numbers");
                triple_[int(i % 3)] = *c;
                if (i % 3 == 2) surface_.verts.push_back(triple_);
                return true;
            }
            case Slot::Vert: return fail(path(), "expected three numbers");
            case Slot::Rig: return fail("model_rig", "expected an object");
            default: return fail(expected_where(slot), expected(slot));
        }
    }

    bool number(const json& v, double& out, double low, double high) {
        const auto n = JsonChecks::finite_number(v);
        if (!n || *n < low || *n > high) return fail(path(), "expected a number in range");
        out = *n;
        return true;
    }

    bool whole(const json& v, int& out, int low, int high) {
        const auto n = JsonChecks::exact_integer(v, low, high);
        if (!n) return fail(path(), "expected a whole number in range");
        out = int(*n);
        return true;
    }

    // What a slot holds, for a value of the wrong kind there.
    static const char* expected(Slot slot) {
        switch (slot) {
            case Slot::Boxes: case Slot::Joints: case Slot::Cues: case Slot::Frames: case Slot::Verts: return "expected a list";
            case Slot::Box: return "expected min and max";
            case Slot::Cue: return "expected time and sound_id";
            case Slot::Frame: case Slot::FrameJoints: return "expected joints";
            case Slot::Surface: return "expected verts";
            case Slot::Bones: return "expected one joint per vertex";
            case Slot::BoxMin: case Slot::BoxMax: case Slot::Offset: case Slot::Rot: case Slot::Vert:
            case Slot::FirstVert: case Slot::Coord: case Slot::FlatCoord: return "expected three numbers";
            case Slot::Parent: case Slot::CueSound: case Slot::Bone: case Slot::FirstBone: return "expected a whole number in range";
            case Slot::Duration: case Slot::CueTime: return "expected a number in range";
            case Slot::Static: return "expected true or false";
            default: return "expected an object";
        }
    }

    // A frame without a list of joints is the frame's problem; a vector's or flat list's number,
    // the vector's or vertex's.
    std::string expected_where(Slot slot) const {
        if (slot == Slot::FrameJoints) return enclosing();
        if (slot == Slot::Coord) return enclosing();
        if (slot == Slot::FlatCoord) return flat_vertex();
        return path();
    }

    // ------------------------------------------------------------ records and lists

    bool open(bool object) {
        const Slot slot = upcoming();
        if (levels_.size() >= size_t(engine::JsonAccess::MAX_DEPTH))
            return fail(path(), "nested deeper than " + std::to_string(engine::JsonAccess::MAX_DEPTH) + " levels");
        const bool ok = enter(slot, object);
        if (ok) return true;
        if (!kept(false)) return false;
        return push(Slot::Ignored, object);   // the rest of it is skipped
    }

    bool push(Slot kind, bool object) {
        Level& level = levels_.emplace_back();
        level.kind = kind;
        level.object = object;
        if (!object) level.next = element(level);
        return true;
    }

    bool enter(Slot slot, bool object) {
        const bool wants_record = slot == Slot::Rig || slot == Slot::Box || slot == Slot::Joint || slot == Slot::Clips ||
                                  slot == Slot::Clip || slot == Slot::Cue || slot == Slot::Frame ||
                                  slot == Slot::FrameJoint || slot == Slot::Surfaces || slot == Slot::Surface ||
                                  slot == Slot::Ignored;
        const bool wants_list = slot == Slot::Boxes || slot == Slot::Joints || slot == Slot::Cues ||
                                slot == Slot::Frames || slot == Slot::FrameJoints || slot == Slot::Verts ||
                                slot == Slot::Bones || slot == Slot::Bone || is_vector(slot) ||
                                slot == Slot::FirstVert || slot == Slot::Ignored;
        if (object ? !wants_record : !wants_list) {
            if (slot == Slot::Rig) return fail("model_rig", "expected an object");
            return fail(expected_where(slot), expected(slot));
        }
        switch (slot) {
            case Slot::Rig: read_rig_ = true; break;
            case Slot::Box: box_ = ModelRig::RawBox{}; break;
            case Slot::Joint:
                if (rig_.joints.size() >= size_t(ModelRig::MAX_JOINT_COUNT)) return fail("joints", "too many joints");
                rig_.joints.emplace_back();
                break;
            case Slot::Clip:
                clip_ = RigClip{};
                clip_name_ = levels_.back().key;
                break;
            case Slot::Cue: clip_.sound_cues.emplace_back(); break;
            case Slot::Frame: clip_.frames.emplace_back(); break;
            case Slot::FrameJoint: clip_.frames.back().joint_rotations.emplace_back(0.0f); break;
            case Slot::Surface:
                surface_ = RigSurface{};
                surface_name_ = levels_.back().key;
                break;
            case Slot::Bone: return push(Slot::BoneList, false);
            case Slot::FirstVert: return enter(Slot::Vert, false);
            case Slot::BoxMin: vector_ = &box_.min; break;
            case Slot::BoxMax: vector_ = &box_.max; break;
            case Slot::Offset: vector_ = &rig_.joints.back().offset; break;
            case Slot::Rot: vector_ = &clip_.frames.back().joint_rotations.back(); break;
            case Slot::Vert: vector_ = &surface_.verts.emplace_back(0.0f); break;
            default: break;
        }
        return push(slot, object);
    }

    bool has(const Level& record, Slot member) const { return record.seen & (uint64_t(1) << unsigned(member)); }

    bool close() {
        if (!kept(closes(levels_.back()))) return false;
        levels_.pop_back();
        return done();
    }

    // What a record or list must hold, checked as it closes (it is still the innermost level).
    bool closes(const Level& level) {
        switch (level.kind) {
            case Slot::Box:
                if (!has(level, Slot::BoxMin) || !has(level, Slot::BoxMax)) return fail(enclosing(), "expected min and max");
                boxes_.push_back(box_);
                return true;
            case Slot::Cue:
                return (has(level, Slot::CueTime) && has(level, Slot::CueSound)) ||
                       fail(enclosing(), "expected time and sound_id");
            case Slot::Frame: return has(level, Slot::FrameJoints) || fail(enclosing(), "expected joints");
            case Slot::BoxMin: case Slot::BoxMax: case Slot::Offset: case Slot::Rot: case Slot::Vert:
                return level.index == 3 || fail(enclosing(), "expected three numbers");
            case Slot::FlatVerts:
                return level.index % 3 == 0 || fail(enclosing(), "flat list length is not a multiple of 3");
            case Slot::BoneList: return level.index > 0 || fail(enclosing(), "expected a whole number in range");
            case Slot::Clip:
                rig_.animations.insert_or_assign(clip_name_, std::move(clip_));
                return true;
            case Slot::Surface:
                if (!has(level, Slot::Verts)) return fail(enclosing(), "expected verts");
                // No joints at all (absent, or an empty list as a writer may leave it) is a surface
                // of a static model; otherwise every vertex has one.
                if (!surface_.bones.empty() && surface_.bones.size() != surface_.verts.size())
                    return fail(enclosing() + ".bones", "expected one joint per vertex");
                rig_.surfaces.insert_or_assign(surface_name_, std::move(surface_));
                return true;
            default: return true;
        }
    }

    ModelRig& rig_;
    std::vector<Level> levels_;
    bool read_rig_ = false;
    RigClip clip_;
    std::string clip_name_;
    RigSurface surface_;
    std::string surface_name_;
    ModelRig::RawBox box_;
    std::vector<ModelRig::RawBox> boxes_;
    std::string boxes_problem_;
    Vec3* vector_ = nullptr;   // the vector being read
    Vec3 triple_{0.0f};        // a flat list's vertex being read
};

}  // namespace

const RigClip* ModelRig::clip(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

std::vector<Vec3> ModelRig::rest_points() const {
    std::vector<Vec3> out;
    for (const auto& [name, surface] : surfaces)
        for (const Vec3& v : surface.verts) out.push_back(GameSpace::from_export(v));
    return out;
}

std::optional<ModelRig> ModelRig::from_text(std::string_view text, const std::string& file) {
    if (text.size() > engine::DataLimits::MODEL_RIG_BYTES) {
        engine::Log::warning(file + ": the model rig is larger than " + std::to_string(engine::DataLimits::MODEL_RIG_BYTES) +
                             " bytes");
        return std::nullopt;
    }
    ModelRig rig;
    RigStreamReader reader(rig);
    json::sax_parse(text, &reader, json::input_format_t::json, true, false);
    if (reader.finish()) return rig;
    if (!reader.syntax_error.empty())
        engine::Log::warning(file + ": the model rig is not valid JSON (" + reader.syntax_error + ")");
    else
        engine::Log::warning(file + ": bad rig field " + reader.problem + "; the model rig is ignored");
    return std::nullopt;
}

std::optional<ModelRig> ModelRig::from_json(const json& data, const std::string& file) {
    return from_text(engine::JsonAccess::dump(data), file);
}

std::optional<ModelRig> ModelRig::load_file(const std::string& path) {
    const auto text = engine::resource_file::read_text(path, engine::DataLimits::MODEL_RIG_BYTES);
    if (!text) {
        engine::Log::warning(path + ": cannot read the model rig");
        return std::nullopt;
    }
    return from_text(*text, path);
}

std::optional<ModelRig> ModelRig::load_directory(const std::string& directory) {
    return load_file(directory + "/" + FILE_NAME);
}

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
    std::lock_guard lock(mutex);
    if (generation != engine::ResourceFS::generation()) {
        cache.clear();
        generation = engine::ResourceFS::generation();
    }
    if (const auto it = cache.find(directory); it != cache.end()) return it->second;
    return cache.emplace(directory, read()).first->second;
}

json ModelRig::to_json(const ModelRig& rig) {
    auto vec = [](const Vec3& v) { return json::array({v.x, v.y, v.z}); };
    json out = json::object();
    if (rig.is_static) {
        out["static"] = true;
        json boxes = json::array();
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
            if (!s.bones.empty()) surface["bones"] = s.bones;
            surfaces[name] = std::move(surface);
        }
        out["surfaces"] = surfaces;
    }
    return out;
}

}  // namespace woolbane
