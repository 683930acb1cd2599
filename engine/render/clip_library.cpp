// Clip sampling and the ".wclips" reader/writer.
#include "engine/render/clip_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/render/binary_io.h"
#include "engine/render/resource_file.h"
#include "engine/render/skeleton.h"

namespace engine {

namespace {
// Stores named clips and an optional rig, samples clips at a time into joint poses, and converts
// the whole library to and from bytes. Key data is checked on both ways in, add_clip and decode,
// and the sampling helpers rely on that check instead of repeating it. Sampling clamps the time to
// the clip, locates the surrounding keys in each channel and blends them. encode and decode must
// walk the same fields in the same order. Shared loading adds a mutex-guarded cache of weak
// pointers in front of the plain load.
constexpr uint32_t MAX_CLIPS = 4096;
// Bounds the tracks of one clip and also the rig's joints; decode checks it before sizing either
// vector.
constexpr uint32_t MAX_TRACKS = 1024;

// True for an empty channel and for repeated times. Times must be finite and never fall, because
// locate does a binary search on them, and there must be a value for each time, because the
// sampled index is used on both arrays.
template <typename T>
bool channel_ok(const KeyChannel<T>& c) {
    if (c.times.size() != c.values.size()) return false;
    for (size_t i = 0; i < c.times.size(); ++i) {
        if (!std::isfinite(c.times[i])) return false;
        if (i > 0 && c.times[i] < c.times[i - 1]) return false;
    }
    return true;
}

// Index of the key at or before t and the blend toward the next one.
template <typename T>
std::pair<size_t, float> locate(const KeyChannel<T>& c, float t) {
    // The channel must not be empty, as front() needs a key; callers test empty() first. At or
    // outside the end keys the blend is 0, which holds that key.
    if (t <= c.times.front()) return {0, 0.0f};
    if (t >= c.times.back()) return {c.times.size() - 1, 0.0f};
    // Finds the first key strictly after t. The two returns above guarantee that it exists and has
    // a key before it. For times 0, 1, 3 and t = 2, hi is 2, lo is 1 and the blend is 0.5. Among
    // inner keys sharing one time, the last is used from that time on.
    size_t hi = size_t(std::upper_bound(c.times.begin(), c.times.end(), t) - c.times.begin());
    size_t lo = hi - 1;
    float span = c.times[hi] - c.times[lo];
    return {lo, span > 0.0f ? (t - c.times[lo]) / span : 0.0f};
}

Vec3 sample_vec3(const KeyChannel<Vec3>& c, float t) {
    auto [i, f] = locate(c, t);
    // Also keeps the last key from reading values[i + 1], which does not exist there.
    if (f == 0.0f) return c.values[i];
    return glm::mix(c.values[i], c.values[i + 1], f);
}

// Keys are normalized on use, so stored rotations need not have unit length, and a held key is
// returned as a unit quaternion too.
Quat sample_quat(const KeyChannel<Quat>& c, float t) {
    auto [i, f] = locate(c, t);
    if (f == 0.0f) return glm::normalize(c.values[i]);
    Quat a = glm::normalize(c.values[i]);
    Quat b = glm::normalize(c.values[i + 1]);
    if (glm::dot(a, b) < 0.0f) b = -b;   // the short way round
    return glm::normalize(glm::slerp(a, b, f));
}

template <typename T>
void write_channel(ByteWriter& out, const KeyChannel<T>& c) {
    // One count serves both arrays, so read_channel gives every channel it accepts as many values
    // as times.
    out.u32(uint32_t(c.times.size()));
    out.array(c.times);
    for (const T& v : c.values) {
        if constexpr (std::is_same_v<T, Quat>) {
            // Stored as x, y, z, w whatever the in-memory layout of Quat is. read_channel undoes
            // this with the Quat constructor, which takes w first.
            float q[4] = {v.x, v.y, v.z, v.w};
            out.raw(q, sizeof(q));
        } else {
            out.raw(&v, sizeof(v));
        }
    }
}

template <typename T>
bool read_channel(ByteReader& in, KeyChannel<T>& c) {
    uint32_t n = 0;
    if (!in.u32(n) || !in.array(c.times, n)) return false;
    if constexpr (std::is_same_v<T, Quat>) {
        std::vector<Vec4> raw;
        if (!in.array(raw, n)) return false;
        c.values.clear();
        for (const Vec4& q : raw) c.values.push_back(Quat(q.w, q.x, q.y, q.z));
        return true;
    } else {
        return in.array(c.values, n);
    }
}
}  // namespace

// Linear search returning the first match. The pointer goes into tracks, so changing that vector
// can invalidate it.
const JointTrack* Clip::track(const std::string& joint) const {
    for (const JointTrack& t : tracks)
        if (t.joint == joint) return &t;
    return nullptr;
}

// All checks run before clips_ is touched, so a refused clip leaves the library as it was.
bool ClipLibrary::add_clip(Clip clip) {
    for (const JointTrack& t : clip.tracks) {
        if (!channel_ok(t.translation) || !channel_ok(t.rotation) || !channel_ok(t.scale)) {
            Log::warning("ClipLibrary: clip " + clip.name + " has inconsistent keys on joint " + t.joint);
            return false;
        }
    }
    if (!std::isfinite(clip.duration) || clip.duration < 0.0f) {
        Log::warning("ClipLibrary: clip " + clip.name + " has a bad duration");
        return false;
    }
    // Replacing in place keeps the clip's position, and so the order clip_names reports.
    for (Clip& c : clips_)
        if (c.name == clip.name) { c = std::move(clip); return true; }
    clips_.push_back(std::move(clip));
    return true;
}

// The returned pointer goes into clips_ and may dangle once a clip is added. The first clip of
// that name wins.
const Clip* ClipLibrary::clip(const std::string& name) const {
    for (const Clip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::string> ClipLibrary::clip_names() const {
    std::vector<std::string> names;
    for (const Clip& c : clips_) names.push_back(c.name);
    return names;
}

// Channels without keys leave the default value and a false flag in the sample. The time is used
// as given; clamping to the clip's duration is up to the caller.
JointSample ClipLibrary::sample_track(const JointTrack& track, float time) {
    JointSample s;
    s.joint = track.joint;
    if (!track.translation.empty()) { s.translation = sample_vec3(track.translation, time); s.has_translation = true; }
    if (!track.rotation.empty()) { s.rotation = sample_quat(track.rotation, time); s.has_rotation = true; }
    if (!track.scale.empty()) { s.scale = sample_vec3(track.scale, time); s.has_scale = true; }
    return s;
}

std::vector<JointSample> ClipLibrary::sample(const std::string& name, float time) const {
    std::vector<JointSample> out;
    const Clip* c = clip(name);
    if (!c) return out;
    // A NaN or infinite time samples the start. The clamp needs a duration of at least 0, which
    // add_clip and decode enforce. For a 2 second clip, time 5 samples at 2 and time -1 at 0.
    float t = std::isfinite(time) ? std::clamp(time, 0.0f, c->duration) : 0.0f;
    out.reserve(c->tracks.size());
    for (const JointTrack& track : c->tracks) out.push_back(sample_track(track, t));
    return out;
}

bool ClipLibrary::apply(const std::string& name, float time, Skeleton& skeleton) const {
    const Clip* c = clip(name);
    if (!c) return false;
    // Played every frame for every posed model: sampled track by track, as sample() does, without
    // the list of samples and the copies of joint names it makes.
    const float t = std::isfinite(time) ? std::clamp(time, 0.0f, c->duration) : 0.0f;
    for (const JointTrack& track : c->tracks) {
        const int j = skeleton.find_joint(track.joint);
        // Tracks for joints this skeleton lacks are skipped, so the result is true whenever the
        // clip exists, even if no joint matched.
        if (j < 0) continue;
        if (!track.translation.empty()) skeleton.set_joint_pose_position(j, sample_vec3(track.translation, t));
        if (!track.rotation.empty()) skeleton.set_joint_pose_rotation(j, sample_quat(track.rotation, t));
        if (!track.scale.empty()) skeleton.set_joint_pose_scale(j, sample_vec3(track.scale, t));
    }
    return true;
}

bool ClipLibrary::set_rig(std::vector<RigJoint> joints) {
    for (size_t i = 0; i < joints.size(); ++i) {
        // A joint may not be its own parent either: joint 2 accepts -1, 0 or 1.
        if (joints[i].parent >= int(i) || joints[i].parent < -1) {
            Log::warning("ClipLibrary: rig joint " + joints[i].name + " has a parent that does not come before it");
            return false;
        }
    }
    rig_ = std::move(joints);
    return true;
}

void ClipLibrary::build_skeleton(Skeleton& skeleton) const {
    // Starting from an empty skeleton lets the rig's parent indices be passed on directly, and the
    // parents-first order means each parent has been added before its children.
    skeleton.clear_joints();
    for (const RigJoint& j : rig_) {
        int index = skeleton.add_joint(j.name, j.parent);
        skeleton.set_joint_rest(index, Transform(Basis(1.0f), j.rest_offset));
    }
    // Comes after the loop so that the pose picks up the rests just set.
    skeleton.reset_pose_to_rest();
}

std::vector<uint8_t> ClipLibrary::encode() const {
    ByteWriter out;
    out.raw(MAGIC, 4);
    out.u32(VERSION);
    out.u32(uint32_t(clips_.size()));
    for (const Clip& c : clips_) {
        out.str(c.name);
        out.f32(c.duration);
        out.f32(c.fps);
        out.u32(uint32_t(c.tracks.size()));
        for (const JointTrack& t : c.tracks) {
            out.str(t.joint);
            write_channel(out, t.translation);
            write_channel(out, t.rotation);
            write_channel(out, t.scale);
        }
    }
    // The count is written even when there is no rig, because decode always reads it.
    out.u32(uint32_t(rig_.size()));
    for (const RigJoint& j : rig_) {
        out.str(j.name);
        // A root's -1 is stored as 0xFFFFFFFF, and decode's cast to int32_t turns it back into -1.
        out.u32(uint32_t(int32_t(j.parent)));
        out.raw(&j.rest_offset, sizeof(Vec3));
    }
    return std::move(out.bytes());
}

std::optional<ClipLibrary> ClipLibrary::decode(const std::vector<uint8_t>& bytes, const std::string& source) {
    auto fail = [&](const std::string& why) -> std::optional<ClipLibrary> {
        Log::warning("ClipLibrary: " + source + " is not a valid clip library: " + why);
        return std::nullopt;
    };
    ByteReader in(bytes.data(), bytes.size());
    char magic[4] = {};
    uint32_t version = 0, count = 0;
    if (!in.raw(magic, 4) || std::memcmp(magic, MAGIC, 4) != 0) return fail("bad magic");
    if (!in.u32(version) || version != VERSION) return fail("unsupported version " + std::to_string(version));
    if (!in.u32(count) || count > MAX_CLIPS) return fail("bad clip count");
    // Filled locally and returned only at the very end, so a failure at any point yields nullopt
    // and no partial library.
    ClipLibrary lib;
    for (uint32_t i = 0; i < count; ++i) {
        Clip c;
        uint32_t tracks = 0;
        if (!in.str(c.name) || !in.f32(c.duration) || !in.f32(c.fps) || !in.u32(tracks))
            return fail("clip " + std::to_string(i) + " header cut short");
        if (tracks > MAX_TRACKS) return fail("clip " + c.name + " has too many tracks");
        if (!std::isfinite(c.duration) || c.duration < 0.0f) return fail("clip " + c.name + " has a bad duration");
        c.tracks.resize(tracks);
        for (JointTrack& t : c.tracks) {
            if (!in.str(t.joint) || !read_channel(in, t.translation) || !read_channel(in, t.rotation) ||
                !read_channel(in, t.scale))
                return fail("clip " + c.name + " tracks cut short");
            // Checked here because clips are appended directly below, without going through
            // add_clip.
            if (!channel_ok(t.translation) || !channel_ok(t.rotation) || !channel_ok(t.scale))
                return fail("clip " + c.name + " joint " + t.joint + " has unordered key times");
        }
        lib.clips_.push_back(std::move(c));
    }
    uint32_t joints = 0;
    if (!in.u32(joints) || joints > MAX_TRACKS) return fail("rig joint count cut short or too large");
    std::vector<RigJoint> rig(joints);
    for (uint32_t i = 0; i < joints; ++i) {
        uint32_t parent = 0;
        if (!in.str(rig[i].name) || !in.u32(parent) || !in.raw(&rig[i].rest_offset, sizeof(Vec3)))
            return fail("rig joints cut short");
        int32_t p = int32_t(parent);
        // The same rule as set_rig, which this path bypasses by assigning rig_ itself.
        if (p < -1 || p >= int32_t(i)) return fail("rig joint " + rig[i].name + " has a bad parent");
        rig[i].parent = p;
    }
    lib.rig_ = std::move(rig);
    // Everything must be consumed: leftover bytes mean the counts and the data disagree.
    if (!in.at_end()) return fail("trailing bytes after the last clip");
    return lib;
}

bool ClipLibrary::save(const std::string& path) const {
    if (!resource_file::write_bytes(path, encode())) {
        Log::warning("ClipLibrary: cannot write " + path);
        return false;
    }
    return true;
}

std::optional<ClipLibrary> ClipLibrary::load(const std::string& path) {
    auto resolved = resource_file::resolve(path, ResourceKind::Clips);
    // A path that does not resolve and a file that cannot be read both end in the single warning
    // below.
    auto bytes = resolved ? resource_file::read_bytes(*resolved) : std::nullopt;
    if (!bytes) {
        Log::warning("ClipLibrary: cannot read clip library " + path);
        return std::nullopt;
    }
    return decode(*bytes, *resolved);
}

std::shared_ptr<const ClipLibrary> ClipLibrary::load_shared(const std::string& path) {
    static std::mutex mutex;
    // Weak pointers let a library be freed once its last user drops it. Keys are resolved paths,
    // so different spellings that resolve alike share one entry.
    static std::map<std::string, std::weak_ptr<const ClipLibrary>> cache;
    auto resolved = resource_file::resolve(path, ResourceKind::Clips);
    if (!resolved) {
        Log::warning("ClipLibrary: missing clip library " + path);
        return nullptr;
    }
    {
        std::lock_guard lock(mutex);
        // A first request inserts an empty entry here; its lock() gives null, as does that of an
        // expired one, and both go on to load.
        if (auto hit = cache[*resolved].lock()) return hit;
    }
    // Runs without the mutex, so reading and decoding a file does not hold up callers who want
    // another library.
    auto lib = load(*resolved);
    // Failures are not remembered, so the next call tries the file again.
    if (!lib) return nullptr;
    auto shared = std::make_shared<const ClipLibrary>(std::move(*lib));
    std::lock_guard lock(mutex);
    cache[*resolved] = shared;
    return shared;
}

}  // namespace engine
