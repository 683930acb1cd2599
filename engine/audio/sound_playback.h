#pragma once
// SoundPlayback: what a sound player tells about the sound it plays, for clocks that follow a voice
// (subtitles paged by a spoken line, movies timed by their voice). Both sound player nodes offer it.
namespace engine {

class SoundPlayback {
public:
    virtual ~SoundPlayback() = default;

    virtual bool is_playing() const = 0;
    // Seconds into the stream as last mixed; 0 while nothing plays.
    virtual double playback_position() const = 0;
    // The length in seconds of the stream it holds; 0 without one.
    virtual double stream_length() const = 0;
    // True when it holds a sound that can play (a stream with samples). A player whose sound did
    // not load has none: playing it reports its end at once.
    virtual bool has_sound() const = 0;

    // What the listener hears now: the playback position plus the time since the output last mixed,
    // less the output latency (AudioServer).
    double audible_position() const;
};

}  // namespace engine
