#pragma once
// The world's sound: short clips named by cue ("pop" is the file Sounds/pop.wav under the asset
// root), played once or as a loop whose gain follows a value. A front end with a device hands it
// an output; without one (headless runs, tests) nothing is played and each cue is logged as an
// information line ("Sound: pop"), so a run's cues can be read back in order.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_output.h"
#include "platform/audio/sound_clip.h"
#include "platform/scene/world.h"

namespace rv {

class Audio : public Service {
  public:
    explicit Audio(World& world) : world_(world) {}
    ~Audio() override;
    static Audio& of(World& world) { return world.service<Audio>(); }

    /// Plays through `output` from now on (nullptr: log the cues instead).
    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput* output() { return output_.get(); }

    /// Plays the cue's clip once at `gain` (0 to 1) and `pitch` (2: an octave up).
    void play(std::string_view cue, float gain = 1.0f, float pitch = 1.0f);
    /// Keeps the cue's clip looping at `gain`: the first call above 0 starts it, later ones move
    /// its gain, 0 fades it out and ends it.
    void setLoop(std::string_view cue, float gain);
    bool looping(std::string_view cue) const { return loops_.count(cue) != 0; }

    /// Silences everything (cues are still logged, marked as muted).
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    /// A hidden window's sound stops where it is and goes on when it is shown again.
    void setPaused(bool paused);

    /// Cues played so far (one-shots and loop starts).
    long cueCount() const { return cues_; }
    /// The clip of a cue, loaded once; nullptr (with one warning naming the file) when it is
    /// missing or not a readable WAV file.
    std::shared_ptr<const SoundClip> clip(std::string_view cue);

  private:
    void logCue(std::string_view cue, std::string_view detail);

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
    std::map<std::string, uint32_t, std::less<>> loops_;  // cue -> mixer voice (0 without output)
    bool muted_ = false;
    long cues_ = 0;
};

}  // namespace rv
