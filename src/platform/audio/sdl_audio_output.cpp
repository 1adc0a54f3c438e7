/*
 * Plays a Mixer through SDL's default audio device. open() builds the object first, because the
 * callback needs its address, then gives it the device and a mixer at the rate obtained. From then
 * on SDL calls fill() on its own audio thread, which mixes a buffer and updates the atomics that
 * stats() reads. Changes to the mixer during playback belong between lock() and unlock(), which
 * keep fill() out.
 */
#include "platform/audio/sdl_audio_output.h"

#include <algorithm>
#include <cmath>

namespace rv {

namespace {
constexpr int kChannels = 2;
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    // About 21 ms a buffer at 48 kHz: short enough for a tap, long enough for a busy frame.
    want.samples = 1024;
    want.callback = &SdlAudioOutput::fill;
    auto output = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(0, 48000, ""));
    want.userdata = output.get();
    // SDL converts to the device's own format and channels; only the rate is taken as it comes.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = SDL_GetError();
        // The output still holds device 0, so its destructor skips the shutdown and the subsystem
        // is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    output->device_ = device;
    output->mixer_ = Mixer(have.freq);
    const char* driver = SDL_GetCurrentAudioDriver();
    output->description_ =
        std::string(driver ? driver : "audio") + ", " + std::to_string(have.freq) + " Hz";
    // SDL opens a device paused, so fill() cannot run while the mixer is being replaced above.
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::SdlAudioOutput(SDL_AudioDeviceID device, int rate, std::string description)
    : device_(device), mixer_(rate), description_(std::move(description)) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SDLCALL SdlAudioOutput::fill(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    out->mixer_.mix(samples, frames, kChannels);
    // A plain load and store is enough because fill() alone writes the peak, which is the highest
    // since opening.
    float peak = out->peak_.load(std::memory_order_relaxed);
    for (int i = 0; i < frames * kChannels; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    out->peak_.store(peak, std::memory_order_relaxed);
    out->frames_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

AudioOutputStats SdlAudioOutput::stats() const {
    return {frames_.load(std::memory_order_relaxed), peak_.load(std::memory_order_relaxed)};
}

}  // namespace rv
