// OpenAL Soft: device or loopback context, sample buffers per sound (with loop points), one source
// per voice.
#include "engine/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/clock.h"

namespace engine {

namespace {

// With no sound card, ALSA and OpenAL Soft print a dozen lines of their own on stderr before the
// device fails to open; the backend reports the missing device itself, in one warning.
void silent_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// Has to run before alcOpenDevice, because OpenAL Soft reads its log level and probes ALSA as it
// starts. The last argument 0 of setenv keeps a level already set in the environment, so the
// library's log can still be turned on.
void quiet_library_diagnostics() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft loads ALSA at run time; the handle is shared, so its error handler is too.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(silent_alsa_error);
    }
}

// Gains above 1 (volumes above 0 dB) are allowed up to this.
constexpr float MAX_SOURCE_GAIN = 16.0f;
constexpr double NANOSECONDS = 1e-9;
// The device mixes in updates a few hundredths of a second apart; a longer gap since the last mix
// means the clocks have drifted, and the estimate starts over.
constexpr double MAX_MIX_GAP_SECONDS = 0.1;

// Names an AL buffer by everything baked into it: the samples, the mixdown to mono and the loop
// points. A stereo sound played both flat and positional therefore gets two buffers, a mono one
// just one.
struct BufferKey {
    uintptr_t data = 0;
    bool mono = false;
    int64_t loop_begin = 0;
    int64_t loop_end = 0;
    bool operator<(const BufferKey& o) const {
        return std::tie(data, mono, loop_begin, loop_end) < std::tie(o.data, o.mono, o.loop_begin, o.loop_end);
    }
};

struct Buffer {
    ALuint id = 0;
    std::weak_ptr<const AudioStream> owner;   // the buffer is dropped once no stream holds the samples
};

// One slot of the voice table; a voice number is its index. `id` outlives `used`, so a released
// slot keeps its AL source for the next voice.
struct Source {
    ALuint id = 0;
    bool used = false;
    std::shared_ptr<const AudioStream> stream;
};

// Clamps before scaling so that a sample beyond full scale saturates instead of overflowing the
// cast: 1.5 gives 32767, 0.5 gives 16384, -1 gives -32767.
int16_t to_pcm16(float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

struct OpenAlAudioBackend::Impl {
    Target target = Target::Device;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render_samples = nullptr;
    LPALCGETINTEGER64VSOFT device_clock = nullptr;   // ALC_SOFT_device_clock, when present
    bool loop_points = false;
    int rate = 0;
    double latency = 0.0;            // without a device clock: one update period
    double since_render = 0.0;       // loopback: the frames' time since the last render
    // Device: the smallest gap seen between the steady clock and the device clock, which is the gap
    // right after a mix; the gap now less that one is the time since the last mix.
    mutable bool gap_known = false;
    mutable double least_gap = 0.0;

    // The device clock and latency in seconds; false without the extension.
    bool clock_latency(double& clock, double& device_latency) const {
        if (!device_clock) return false;
        ALCint64SOFT values[2] = {0, 0};
        device_clock(device, ALC_DEVICE_CLOCK_LATENCY_SOFT, 2, values);
        clock = double(values[0]) * NANOSECONDS;
        device_latency = double(values[1]) * NANOSECONDS;
        return true;
    }
    std::vector<Source> sources;
    std::map<BufferKey, Buffer> buffers;

    // Answers null for a negative, too large or released voice number, which is how the voice
    // methods come to ignore one. The pointer leads into a vector, so don't keep it across
    // create_voice, which may grow that vector.
    Source* get(int voice) {
        if (voice < 0 || voice >= int(sources.size()) || !sources[size_t(voice)].used) return nullptr;
        return &sources[size_t(voice)];
    }

    // Deletes the buffers whose stream is gone. AL refuses to delete a buffer still attached to a
    // source, so an entry leaves the map only when no error came back; the others are tried again
    // at the next prune.
    void prune_buffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.owner.expired()) {
                alGetError();
                alDeleteBuffers(1, &it->second.id);
                if (alGetError() == AL_NO_ERROR) {
                    it = buffers.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }

    ALuint buffer_for(const std::shared_ptr<const AudioStream>& stream, bool positional) {
        const bool mono = positional && stream->channels() != 1;
        const bool looping = stream->loop_mode() == AudioStream::LoopMode::Forward;
        // `mono` is false for a one-channel stream, which needs no mixdown, so the key adds that
        // case itself. Loop points are zeroed for a sound that does not loop, so unused values
        // cannot split it over several buffers.
        BufferKey key{stream->data_id(), mono || stream->channels() == 1, looping ? stream->loop_begin() : 0,
                      looping ? stream->loop_end() : 0};
        if (auto it = buffers.find(key); it != buffers.end()) {
            it->second.owner = stream;
            return it->second.id;
        }
        prune_buffers();
        const auto& in = stream->samples();
        const int channels = stream->channels();
        std::vector<int16_t> pcm;
        ALenum format = AL_FORMAT_MONO16;
        if (channels == 1 || mono || channels > 2) {
            // OpenAL pans only mono sounds; other layouts are mixed down.
            pcm.resize(size_t(stream->frames()));
            // Averages the channels instead of summing them, so the mix cannot exceed the loudest
            // one: a stereo frame of 0.8 and 0.4 becomes 0.6.
            for (size_t f = 0; f < pcm.size(); ++f) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) sum += in[f * size_t(channels) + size_t(c)];
                pcm[f] = to_pcm16(sum / float(channels));
            }
        } else {
            format = AL_FORMAT_STEREO16;
            pcm.resize(in.size());
            for (size_t i = 0; i < in.size(); ++i) pcm[i] = to_pcm16(in[i]);
        }
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, format, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), stream->mix_rate());
        // Loop points can be set only while no source uses the buffer, so this follows the upload
        // directly. Without the extension, or with an empty range, a looping source repeats the
        // whole buffer.
        if (looping && loop_points && key.loop_begin < key.loop_end) {
            const ALint points[2] = {ALint(key.loop_begin), ALint(key.loop_end)};
            alBufferiv(id, AL_LOOP_POINTS_SOFT, points);
        }
        buffers[key] = Buffer{id, stream};
        return id;
    }
};

// The order matters: the AL calls near the end need a current context, and the backend object is
// built only after the steps that can fail, so its destructor can count on a device and a context.
std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::open(Target target, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->target = target;
    // Undoes what was opened so far, in reverse: a context must not be current when it is
    // destroyed, and goes before its device.
    auto fail = [&](const std::string& why) -> std::unique_ptr<OpenAlAudioBackend> {
        if (error) *error = why;
        if (impl->context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(impl->context);
        }
        if (impl->device) alcCloseDevice(impl->device);
        return nullptr;
    };

    if (target == Target::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return fail("no loopback device support");
        auto open_loopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        impl->render_samples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open_loopback || !impl->render_samples) return fail("no loopback device support");
        impl->device = open_loopback(nullptr);
        if (!impl->device) return fail("the loopback device cannot be opened");
        // Pairs of attribute and value, ended by 0. Stereo float is the layout render() relies on
        // for the caller's buffer; HRTF and the output limiter are off so that neither alters the
        // mixed samples.
        const ALCint attrs[] = {ALC_FREQUENCY,          LOOPBACK_MIX_RATE, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,   ALC_FLOAT_SOFT,    ALC_HRTF_SOFT,            ALC_FALSE,
                                ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,        0};
        impl->context = alcCreateContext(impl->device, attrs);
        impl->rate = LOOPBACK_MIX_RATE;
    } else {
        quiet_library_diagnostics();
        impl->device = alcOpenDevice(nullptr);
        if (!impl->device) return fail("no sound device");
        impl->context = alcCreateContext(impl->device, nullptr);
    }
    if (!impl->context || !alcMakeContextCurrent(impl->context)) return fail("no audio context");

    if (target == Target::Device) {
        ALCint freq = 0, refresh = 0;
        alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &freq);
        alcGetIntegerv(impl->device, ALC_REFRESH, 1, &refresh);
        impl->rate = freq;
        impl->latency = refresh > 0 ? 1.0 / refresh : 0.0;
        if (alcIsExtensionPresent(impl->device, "ALC_SOFT_device_clock")) {
            impl->device_clock =
                reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(impl->device, "alcGetInteger64vSOFT"));
        }
    }
    impl->loop_points = alIsExtensionPresent("AL_SOFT_loop_points") == AL_TRUE;
    // A source's position now serves for panning alone. The listener sits at the origin, looks
    // down -Z and has +Y up, which is the frame set_direction expects its vectors in.
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.0f);
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Sources go first because AL will not delete a buffer still attached to one; both need the
// context, so that goes after them.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    for (Source& s : impl_->sources) {
        if (s.id) {
            alSourceStop(s.id);
            alSourcei(s.id, AL_BUFFER, 0);
            alDeleteSources(1, &s.id);
        }
    }
    for (auto& [key, b] : impl_->buffers) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

const char* OpenAlAudioBackend::name() const { return impl_->target == Target::Loopback ? "openal-loopback" : "openal"; }

// Takes the first released slot or appends one. When AL has no source left, the slot stays unused
// with id 0, and a later call tries it again.
int OpenAlAudioBackend::create_voice() {
    size_t slot = impl_->sources.size();
    for (size_t i = 0; i < impl_->sources.size(); ++i) {
        if (!impl_->sources[i].used) {
            slot = i;
            break;
        }
    }
    if (slot == impl_->sources.size()) impl_->sources.push_back(Source{});
    Source& s = impl_->sources[slot];
    if (!s.id) {
        alGetError();
        alGenSources(1, &s.id);
        if (alGetError() != AL_NO_ERROR) {
            s.id = 0;
            return -1;   // out of sources: the caller plays nothing
        }
    }
    s.used = true;
    // A reused source still has the last voice's gain, pitch and position, so all are set anew.
    // AL_MAX_GAIN is raised because its default of 1 would cap louder volumes.
    alSourcef(s.id, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(s.id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s.id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(s.id, AL_MAX_GAIN, MAX_SOURCE_GAIN);
    alSourcef(s.id, AL_GAIN, 1.0f);
    alSourcef(s.id, AL_PITCH, 1.0f);
    return int(slot);
}

void OpenAlAudioBackend::destroy_voice(int voice) {
    Source* s = impl_->get(voice);
    if (!s) return;
    // The AL source is kept for the next voice.
    alSourceStop(s->id);
    alSourcei(s->id, AL_BUFFER, 0);
    s->used = false;
    s->stream.reset();
}

// Detaches the old buffer and lets go of the old stream before buffer_for runs, so that a prune
// there can already free them. A null or empty stream leaves the voice stopped, and is_playing
// then answers false.
void OpenAlAudioBackend::play(int voice, std::shared_ptr<const AudioStream> stream, double from_seconds, bool positional) {
    Source* s = impl_->get(voice);
    if (!s) return;
    alSourceStop(s->id);
    alSourcei(s->id, AL_BUFFER, 0);
    s->stream = std::move(stream);
    if (!s->stream || s->stream->frames() == 0) return;
    const ALuint buffer = impl_->buffer_for(s->stream, positional);
    alSourcei(s->id, AL_BUFFER, ALint(buffer));
    alSourcei(s->id, AL_LOOPING, s->stream->loop_mode() == AudioStream::LoopMode::Forward ? AL_TRUE : AL_FALSE);
    if (from_seconds > 0.0) alSourcef(s->id, AL_SEC_OFFSET, float(std::min(from_seconds, s->stream->length())));
    alSourcePlay(s->id);
}

void OpenAlAudioBackend::stop(int voice) {
    if (Source* s = impl_->get(voice)) alSourceStop(s->id);
}

// Checks the state first, because alSourcePlay would restart a source that is playing and start
// one that has ended; only changes between playing and paused get through.
void OpenAlAudioBackend::set_paused(int voice, bool paused) {
    Source* s = impl_->get(voice);
    if (!s) return;
    ALint state = AL_STOPPED;
    alGetSourcei(s->id, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(s->id);
    else if (!paused && state == AL_PAUSED) alSourcePlay(s->id);
}

void OpenAlAudioBackend::set_gain(int voice, float gain) {
    if (Source* s = impl_->get(voice)) alSourcef(s->id, AL_GAIN, std::clamp(gain, 0.0f, MAX_SOURCE_GAIN));
}

void OpenAlAudioBackend::set_pitch(int voice, float pitch) {
    // OpenAL takes pitches above 0 only.
    if (Source* s = impl_->get(voice)) alSourcef(s->id, AL_PITCH, std::max(pitch, 0.001f));
}

// Keeps the direction and drops the distance: (0, 3, -4) becomes (0, 0.6, -0.8). A vector too
// short to have a direction puts the source on the listener, panned to no side.
void OpenAlAudioBackend::set_direction(int voice, const Vec3& listener_relative) {
    Source* s = impl_->get(voice);
    if (!s) return;
    const float len = glm::length(listener_relative);
    const Vec3 dir = len > 1e-6f ? listener_relative / len : Vec3(0.0f);
    alSource3f(s->id, AL_POSITION, dir.x, dir.y, dir.z);
}

bool OpenAlAudioBackend::is_playing(int voice) const {
    Source* s = impl_->get(voice);
    if (!s) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(s->id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// The offset counts frames of the sound, not of the output, so the stream's own rate turns it into
// seconds whatever the pitch: 22050 frames at 44100 Hz are 0.5 s.
double OpenAlAudioBackend::position(int voice) const {
    Source* s = impl_->get(voice);
    if (!s || !s->stream || s->stream->mix_rate() <= 0) return 0.0;
    ALint samples = 0;
    alGetSourcei(s->id, AL_SAMPLE_OFFSET, &samples);
    return double(samples) / double(s->stream->mix_rate());
}

int OpenAlAudioBackend::mix_rate() const { return impl_->rate; }

void OpenAlAudioBackend::pass_time(double delta) {
    if (impl_->target == Target::Loopback && delta > 0.0) impl_->since_render += delta;
}

double OpenAlAudioBackend::output_latency() const {
    if (impl_->target == Target::Loopback) return 0.0;   // rendered straight into the caller's buffer
    double clock = 0.0, latency = 0.0;
    return impl_->clock_latency(clock, latency) ? latency : impl_->latency;
}

// Counts on the device clock advancing mix by mix, so that its gap to the steady clock grows until
// the next mix and then falls back. With a least gap of 5.000 s, a gap of 5.012 gives 0.012 s. A
// gap of 4.998 becomes the new least and gives 0, and so does 5.200, which is past the limit. Each
// call refines the estimate, which is why a const method changes mutable fields.
double OpenAlAudioBackend::time_since_last_mix() const {
    if (impl_->target == Target::Loopback) return impl_->since_render;
    double clock = 0.0, latency = 0.0;
    if (!impl_->clock_latency(clock, latency)) return 0.0;
    const double gap = Clock::monotonic_seconds() - clock;
    if (!impl_->gap_known || gap < impl_->least_gap || gap - impl_->least_gap > MAX_MIX_GAP_SECONDS) {
        impl_->least_gap = gap;
        impl_->gap_known = true;
    }
    return gap - impl_->least_gap;
}

// `frames` counts stereo pairs, so the buffer must hold twice as many floats. For a device target
// it answers false and writes nothing.
bool OpenAlAudioBackend::render(float* interleaved_stereo, int frames) {
    if (impl_->target != Target::Loopback || !impl_->render_samples || frames <= 0) return false;
    impl_->render_samples(impl_->device, interleaved_stereo, frames);
    impl_->since_render = 0.0;
    return true;
}

}  // namespace engine
