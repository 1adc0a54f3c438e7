/*
 * Mixes a set of voices into interleaved float frames. play fills a slot, and mix then reads each
 * clip at its own step, interpolates between samples and adds the result to all channels. Gains
 * move towards their targets a little per frame, which turns setGain and stop into ramps. A voice
 * with id 0 is a free slot.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace rv {

namespace {
float approach(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}
}  // namespace

// A ramp from 0 to 1 takes kRampSeconds. A rate below 1 is raised to 1 to avoid dividing by zero.
Mixer::Mixer(int outputRate)
    : outputRate_(std::max(outputRate, 1)),
      rampStep_(1.0f / (kRampSeconds * static_cast<float>(outputRate_))) {}

Mixer::Voice* Mixer::find(uint32_t id) {
    if (id == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(uint32_t id) const {
    return const_cast<Mixer*>(this)->find(id);
}

// When all slots are taken, the oldest one-shot is replaced; a loop is replaced only if there are
// no one-shots.
Mixer::Voice& Mixer::freeVoice() {
    Voice* oldest = nullptr;
    for (Voice& v : voices_) {
        if (v.id == 0) return v;
        // Loops carry a level's lasting sound: a one-shot gives way first.
        const bool better = !oldest || (oldest->loop && !v.loop) ||
                            (oldest->loop == v.loop && v.started < oldest->started);
        if (better) oldest = &v;
    }
    return *oldest;
}

uint32_t Mixer::play(std::shared_ptr<const SoundClip> clip, float gain, float pitch, bool loop) {
    if (!clip || clip->samples.empty() || clip->rate <= 0) return 0;
    Voice& v = freeVoice();
    v = Voice{};
    v.clip = std::move(clip);
    v.id = nextId_++;
    // After the counter wraps, 0 is skipped because it marks a free slot.
    if (nextId_ == 0) nextId_ = 1;
    // Clip samples to advance per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz output
    // gives 2 * 22050 / 44100 = 1.
    v.step = static_cast<double>(std::max(pitch, 0.01f)) * v.clip->rate / outputRate_;
    v.target = std::max(gain, 0.0f);
    v.gain = loop ? 0.0f : v.target;
    v.loop = loop;
    v.started = ++started_;
    return v.id;
}

void Mixer::setGain(uint32_t voice, float gain) {
    // A stopping voice ignores new gains, so its fade-out cannot be undone.
    if (Voice* v = find(voice); v && !v->stopping) v->target = std::max(gain, 0.0f);
}

void Mixer::stop(uint32_t voice) {
    if (Voice* v = find(voice)) {
        v->target = 0;
        v->stopping = true;
    }
}

bool Mixer::playing(uint32_t voice) const {
    return find(voice) != nullptr;
}

int Mixer::playingCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

void Mixer::mix(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    for (Voice& v : voices_) {
        if (v.id == 0) continue;
        const std::vector<float>& s = v.clip->samples;
        const size_t n = s.size();
        float* o = out;
        for (int f = 0; f < frames; ++f, o += channels) {
            // Interpolation needs a following sample, so a one-shot of 100 samples ends once its
            // position reaches 99.
            if (!v.loop && v.position >= static_cast<double>(n - 1)) {
                v.id = 0;
                break;
            }
            const size_t i = static_cast<size_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(i));
            const float a = s[i];
            const float b = i + 1 < n ? s[i + 1] : s[0];  // only a loop reads past its end
            const float value = (a + (b - a) * t) * v.gain;
            for (int c = 0; c < channels; ++c)
                o[c] += value;
            v.gain = approach(v.gain, v.target, rampStep_);
            if (v.stopping && v.gain <= 0.0f) {
                v.id = 0;
                break;
            }
            v.position += v.step;
            // Wrapping keeps the fraction: with 100 samples, 100.5 becomes 0.5.
            if (v.loop) v.position = std::fmod(v.position, static_cast<double>(n));
        }
        if (v.id == 0) v.clip.reset();
    }
    float* o = out;
    for (int f = 0; f < frames; ++f, o += channels) {
        for (int c = 0; c < channels; ++c)
            o[c] = std::clamp(o[c] * master_, -1.0f, 1.0f);
        // Moves once per frame, after all channels, so they share one gain.
        master_ = approach(master_, masterTarget_, rampStep_);
    }
}

}  // namespace rv
