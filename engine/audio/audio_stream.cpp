// Decoding sounds with libsndfile, the path cache and the loop settings.
#include "engine/audio/audio_stream.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"

namespace engine {

namespace {

constexpr int MAX_CHANNELS = 8;
constexpr int MAX_MIX_RATE = 384000;
// Ten minutes of 48 kHz sound: anything longer is not a game sound effect or voice.
constexpr int64_t MAX_FRAMES = int64_t(48000) * 600;
// Bounds how far the buffer can outgrow the real data: one stereo block is 65536 * 2 floats, or
// 512 KiB.
constexpr sf_count_t DECODE_BLOCK_FRAMES = 65536;

// Successful loads and failures alike, so that a missing file warns once.
std::map<std::string, std::shared_ptr<AudioStream>, std::less<>>& cache() {
    // A null value is a remembered failure. The transparent std::less<> lets load() search with a
    // string_view without building a string.
    static std::map<std::string, std::shared_ptr<AudioStream>, std::less<>> c;
    return c;
}

// The read cursor behind the libsndfile callbacks. It borrows the bytes, which must outlive the
// open sound handle.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    sf_count_t pos = 0;
};

sf_count_t mem_length(void* user) { return sf_count_t(static_cast<MemoryFile*>(user)->bytes->size()); }

// SEEK_SET takes the offset as it is. Landing exactly on the end is allowed, and a target outside
// the data returns -1 and leaves the position alone. With 100 bytes, SEEK_END and -10 give 90.
sf_count_t mem_seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = sf_count_t(f->bytes->size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target = f->pos + offset;
    else if (whence == SEEK_END) target = size + offset;
    if (target < 0 || target > size) return -1;
    f->pos = target;
    return f->pos;
}

// Reads short at the end instead of failing: at position 90 of 100, a request for 64 bytes copies
// 10 and the next one returns 0.
sf_count_t mem_read(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = sf_count_t(f->bytes->size());
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->pos));
    if (n > 0) std::memcpy(ptr, f->bytes->data() + f->pos, size_t(n));
    f->pos += n;
    return n;
}

// Fills the write slot of the callback table; sounds are opened with SFM_READ, so it just reports
// nothing written.
sf_count_t mem_write(const void*, sf_count_t, void*) { return 0; }

sf_count_t mem_tell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// An unopenable file gives nullopt, while an empty one gives an empty vector that is left for
// decode() to reject.
std::optional<std::vector<uint8_t>> read_os_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Opens the bytes through the callbacks, checks the header against the limits, then gathers float
// samples block by block. Each failure logs a warning and returns nullptr; caching is left to the
// callers.
std::shared_ptr<AudioStream> AudioStream::decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    SF_VIRTUAL_IO io{mem_length, mem_seek, mem_read, mem_write, mem_tell};
    MemoryFile file{&bytes};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf) {
        // No handle exists after a failed open, so the null argument asks libsndfile for the error
        // of that last open.
        Log::warning("Sound " + name + " cannot be decoded: " + sf_strerror(nullptr));
        return nullptr;
    }
    // Checked before any sample memory is taken. At least one channel is also what allows the
    // division by the channel count below.
    if (info.channels < 1 || info.channels > MAX_CHANNELS || info.samplerate < 1 || info.samplerate > MAX_MIX_RATE ||
        info.frames < 0 || info.frames > MAX_FRAMES) {
        Log::warning("Sound " + name + " has an unsupported format (channels, rate or length out of range)");
        sf_close(sf);
        return nullptr;
    }
    // Read in blocks rather than trusting the header's length: a cut or forged file must not make us
    // reserve memory for samples that are not there.
    auto samples = std::make_shared<std::vector<float>>();
    for (sf_count_t done = 0; done < info.frames;) {
        const sf_count_t want = std::min<sf_count_t>(DECODE_BLOCK_FRAMES, info.frames - done);
        const size_t at = samples->size();
        // Grows by a full block, reads into the new tail, then shrinks to what arrived. If a
        // stereo header claims 100000 frames but only 75536 decode, the second block asks for
        // 34464, keeps 10000, and 151072 floats remain.
        samples->resize(at + size_t(want) * size_t(info.channels));
        const sf_count_t got = sf_readf_float(sf, samples->data() + at, want);
        samples->resize(at + size_t(std::max<sf_count_t>(got, 0)) * size_t(info.channels));
        // A short read ends the sound and keeps what was decoded. Without this, a read of 0 frames
        // would repeat forever.
        if (got < want) break;
        done += got;
    }
    sf_close(sf);

    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<AudioStream> s(new AudioStream());
    s->path_ = name;
    s->channels_ = info.channels;
    s->mix_rate_ = info.samplerate;
    // Counted from the decoded samples, not the header, so a cut file reports its real length.
    s->frames_ = int64_t(samples->size() / size_t(info.channels));
    s->samples_ = std::move(samples);
    return s;
}

std::shared_ptr<AudioStream> AudioStream::load(std::string_view path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    std::shared_ptr<AudioStream> stream;
    const std::string name(path);
    if (!ResourceFS::initialized()) {
        Log::warning("Sound " + name + " cannot be read: no resources are mounted");
        return nullptr;   // not remembered: it may load once the resources are mounted
    }
    if (auto resolved = ResourceFS::resolve(path, ResourceKind::Sound); !resolved) {
        Log::warning("Sound " + name + " is missing");
    } else if (auto bytes = ResourceFS::read_bytes(*resolved); !bytes) {
        Log::warning("Sound " + *resolved + " cannot be read");
    } else {
        stream = decode(*bytes, *resolved);
        // decode() stored the resolved path for its messages; path() should give back the one the
        // caller asked for.
        if (stream) stream->path_ = name;
    }
    // The key is the path as asked for, so an extension-less path and its resolved form make
    // separate entries.
    c.emplace(name, stream);
    return stream;
}

std::shared_ptr<AudioStream> AudioStream::load_file(const std::string& file_path) {
    auto& c = cache();
    // The prefix keeps operating system paths apart from resource paths, since both share one map.
    const std::string key = "file:" + file_path;
    if (auto it = c.find(key); it != c.end()) return it->second;
    std::shared_ptr<AudioStream> stream;
    if (auto bytes = read_os_file(file_path)) stream = decode(*bytes, file_path);
    else Log::warning("Sound " + file_path + " is missing");
    c.emplace(key, stream);
    return stream;
}

std::shared_ptr<AudioStream> AudioStream::from_memory(const std::vector<uint8_t>& bytes, std::string name) {
    return decode(bytes, name);
}

std::shared_ptr<AudioStream> AudioStream::from_samples(std::vector<float> interleaved, int channels, int mix_rate,
                                                       std::string name) {
    // Bad arguments return nullptr without a warning, unlike a failed decode.
    if (channels < 1 || channels > MAX_CHANNELS || mix_rate < 1 || mix_rate > MAX_MIX_RATE) return nullptr;
    // Drops an incomplete last frame: 7 stereo samples become 6, which is 3 frames.
    interleaved.resize(interleaved.size() - interleaved.size() % size_t(channels));
    std::shared_ptr<AudioStream> s(new AudioStream());
    s->path_ = std::move(name);
    s->channels_ = channels;
    s->mix_rate_ = mix_rate;
    s->frames_ = int64_t(interleaved.size() / size_t(channels));
    s->samples_ = std::make_shared<const std::vector<float>>(std::move(interleaved));
    return s;
}

// Streams still held elsewhere live on. The next load() decodes a new object, and remembered
// failures get another try.
void AudioStream::clear_cache() { cache().clear(); }

std::shared_ptr<AudioStream> AudioStream::duplicate() const {
    // The copy constructor shares the sample pointer and copies the rest. The copy is not put in
    // the cache, so later loads do not see its loop settings.
    return std::shared_ptr<AudioStream>(new AudioStream(*this));
}

int64_t AudioStream::loop_end() const {
    if (loop_end_ <= 0 || loop_end_ > frames_) return frames_;
    return loop_end_;
}

// The last allowed start is the last frame, or 0 for an empty sound. It is not compared with the
// loop end, so a backend has to cope with a start at or past it.
void AudioStream::set_loop_begin(int64_t frame) { loop_begin_ = std::clamp<int64_t>(frame, 0, std::max<int64_t>(0, frames_ - 1)); }

// A result of 0 still means the end of the sound; in a sound of 1000 frames, 5000 becomes 1000.
void AudioStream::set_loop_end(int64_t frame) { loop_end_ = std::clamp<int64_t>(frame, 0, frames_); }

// Switching off clears the loop points as well; use set_loop_mode() to keep them.
void AudioStream::set_loop(bool on) {
    loop_mode_ = on ? LoopMode::Forward : LoopMode::Disabled;
    loop_begin_ = 0;
    loop_end_ = 0;
}

}  // namespace engine
