/*
 * Plays cues through an output's mixer, or logs them when there is no output. play and setLoop
 * take the clip from a cache, count and log the cue, and only then lock the output to reach its
 * mixer, so loading a file does not hold up the device's callback. loops_ keeps the mixer's voice
 * for each running loop, which later calls use to change or end it.
 */
#include "platform/audio/audio.h"

#include <cmath>
#include <cstdio>

#include "platform/assets/assets.h"
#include "platform/audio/mixer.h"
#include "platform/base/log.h"

namespace rv {

namespace {
/// Holds the output's lock for a scope.
class Locked {
  public:
    explicit Locked(AudioOutput& output) : output_(output) { output_.lock(); }
    ~Locked() { output_.unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    AudioOutput& output_;
};
}  // namespace

Audio::~Audio() {
    // The device stops before the clips it may be reading go.
    output_.reset();
}

void Audio::setOutput(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
    // The voice ids belonged to the previous output's mixer and mean nothing to the new one. Loops
    // have to be started again by setLoop, while the muted state carries over below.
    loops_.clear();
    if (output_) {
        Locked lock(*output_);
        output_->mixer().setMasterGain(muted_ ? 0.0f : 1.0f);
    }
}

std::shared_ptr<const SoundClip> Audio::clip(std::string_view cue) {
    if (auto it = clips_.find(cue); it != clips_.end()) return it->second;
    const std::string path = "Sounds/" + std::string(cue);
    std::string problem;
    std::shared_ptr<const SoundClip> loaded;
    if (auto file = Assets::of(world_).resolve(path, problem, ".wav")) {
        if (auto c = SoundClip::loadWav(*file, problem))
            loaded = std::make_shared<const SoundClip>(std::move(*c));
        else
            problem = path + ".wav: " + problem;
    }
    if (!loaded) Log::warning("Sound \"" + std::string(cue) + "\": " + problem);
    // A failed load is stored as nullptr too, so the file is not tried again and the warning
    // appears once per cue.
    clips_.emplace(std::string(cue), loaded);
    return loaded;
}

void Audio::logCue(std::string_view cue, std::string_view detail) {
    ++cues_;
    if (output_) return;
    std::string line = "Sound: ";
    line.append(cue);
    if (!detail.empty()) line.append(" ").append(detail);
    if (muted_) line.append(" (muted)");
    Log::info(line);
}

void Audio::play(std::string_view cue, float gain, float pitch) {
    std::shared_ptr<const SoundClip> c = clip(cue);
    // Pitches within 0.001 of normal are logged without a number: 1.0005 gives just the cue, 1.5
    // adds "at pitch 1.500".
    if (std::fabs(pitch - 1.0f) > 1e-3f) {
        char detail[32];
        std::snprintf(detail, sizeof detail, "at pitch %.3f", pitch);
        logCue(cue, detail);
    } else {
        logCue(cue, "");
    }
    if (!c || !output_) return;
    Locked lock(*output_);
    output_->mixer().play(std::move(c), gain, pitch, false);
}

void Audio::setLoop(std::string_view cue, float gain) {
    auto it = loops_.find(cue);
    if (gain <= 0.0f) {
        if (it == loops_.end()) return;
        if (output_) {
            Locked lock(*output_);
            output_->mixer().stop(it->second);
        }
        if (!output_) {
            std::string line = "Sound: ";
            Log::info(line.append(cue).append(" loop ends"));
        }
        loops_.erase(it);
        return;
    }
    if (it != loops_.end()) {
        if (output_) {
            Locked lock(*output_);
            output_->mixer().setGain(it->second, gain);
        }
        return;
    }
    std::shared_ptr<const SoundClip> c = clip(cue);
    logCue(cue, "loop");
    uint32_t voice = 0;
    if (c && output_) {
        Locked lock(*output_);
        voice = output_->mixer().play(std::move(c), gain, 1.0f, true);
    }
    // The loop is remembered even with voice 0, when nothing could be played, so further calls do
    // not log or count another start. The mixer ignores id 0.
    loops_.emplace(std::string(cue), voice);
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    if (!output_) return;
    Locked lock(*output_);
    output_->mixer().setMasterGain(muted ? 0.0f : 1.0f);
}

void Audio::setPaused(bool paused) {
    if (output_) output_->setPaused(paused);
}

}  // namespace rv
