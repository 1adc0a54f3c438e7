#pragma once
// The sum of the sounds playing now: a fixed set of voices, each a clip read at its own pitch
// with a gain that eases toward where it is set, mixed into interleaved float frames. Pure
// arithmetic with no device and no locks: the output that calls mix() keeps the game's changes
// out of it while it runs.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/sound_clip.h"

namespace rv {

class Mixer {
  public:
    /// Voices mixed at once; a new sound on a full mixer takes the place of the one-shot that
    /// has played longest.
    static constexpr int kVoices = 16;
    /// Seconds a gain change (a stop, a mute, a loop following its value) takes to get there,
    /// so that none of them clicks.
    static constexpr float kRampSeconds = 0.03f;

    /// `outputRate`: frames per second of what mix() writes. Usually 48000 or 44100.
    explicit Mixer(int outputRate = 48000);

    int outputRate() const { return outputRate_; }

    /// Starts `clip` at `gain` (0 to 1, more is louder and may clip) read `pitch` times as fast
    /// (2 is an octave up); a looping voice plays until stopped and fades in from silence. Returns
    /// the voice's id, or 0 for an empty clip.
    uint32_t play(std::shared_ptr<const SoundClip> clip, float gain, float pitch = 1.0f,
                  bool loop = false);
    /// Eases a playing voice's gain to `gain`.
    void setGain(uint32_t voice, float gain);
    /// Fades a voice out and frees it.
    void stop(uint32_t voice);
    /// True while the voice makes sound (a one-shot until its end, a loop until it is stopped).
    bool playing(uint32_t voice) const;
    int playingCount() const;

    /// Multiplies everything (0 mutes), eased like a voice's gain.
    void setMasterGain(float gain) { masterTarget_ = gain; }
    float masterGain() const { return masterTarget_; }

    /// Writes `frames` frames of `channels` interleaved channels (the same sound on each) into
    /// `out`, replacing what was there; every sample is clamped to [-1, 1].
    void mix(float* out, int frames, int channels);

  private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        uint32_t id = 0;      // 0: free
        double position = 0;  // in the clip's samples
        double step = 1;      // clip samples per output frame
        float gain = 0;
        float target = 0;
        bool loop = false;
        bool stopping = false;
        uint64_t started = 0;
    };
    Voice* find(uint32_t id);
    const Voice* find(uint32_t id) const;
    Voice& freeVoice();

    int outputRate_;
    float rampStep_;  // gain change per output frame
    float master_ = 1.0f;
    float masterTarget_ = 1.0f;
    std::array<Voice, kVoices> voices_{};
    uint32_t nextId_ = 1;
    uint64_t started_ = 0;
};

}  // namespace rv
