#pragma once
// Where the mixer's sound goes: a device that pulls frames from it on its own thread (or, in a
// browser, from the page's audio callback).
#include <cstdint>
#include <string>

namespace rv {

class Mixer;

/// What an output has played so far.
struct AudioOutputStats {
    /// Frames taken from the mixer.
    uint64_t frames = 0;
    /// The largest absolute sample among them (0 to 1).
    float peak = 0;
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    /// The mixer it plays; touch it only between lock() and unlock().
    virtual Mixer& mixer() = 0;
    /// Keeps the device's callback out of the mixer until unlock().
    virtual void lock() = 0;
    virtual void unlock() = 0;
    /// A paused output plays silence and keeps its voices where they are.
    virtual void setPaused(bool paused) = 0;
    virtual AudioOutputStats stats() const = 0;
    /// E.g. "pulseaudio, 48000 Hz".
    virtual std::string description() const = 0;
};

}  // namespace rv
