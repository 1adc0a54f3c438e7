#pragma once
// The mixer played through SDL2's audio: float stereo at the device's own rate. SDL_AUDIODRIVER
// picks the driver as usual (e.g. "disk" with SDL_DISKAUDIOFILE writes the raw frames to a file;
// in a browser it is the page's Web Audio context).
#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"

namespace rv {

class SdlAudioOutput : public AudioOutput {
  public:
    /// Opens the default device and starts it; nullptr with `error` when there is none.
    static std::unique_ptr<SdlAudioOutput> open(std::string& error);
    ~SdlAudioOutput() override;

    Mixer& mixer() override { return mixer_; }
    void lock() override { SDL_LockAudioDevice(device_); }
    void unlock() override { SDL_UnlockAudioDevice(device_); }
    void setPaused(bool paused) override { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }
    AudioOutputStats stats() const override;
    std::string description() const override { return description_; }

  private:
    SdlAudioOutput(SDL_AudioDeviceID device, int rate, std::string description);
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_;
    Mixer mixer_;
    std::string description_;
    std::atomic<uint64_t> frames_{0};
    std::atomic<float> peak_{0};
};

}  // namespace rv
