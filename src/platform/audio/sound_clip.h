#pragma once
// A short recorded sound: mono samples at their own rate, read from a 16-bit PCM WAV file.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rv {

struct SoundClip {
    /// Samples per second, e.g. 22050.
    int rate = 0;
    /// Mono samples in [-1, 1]; a stereo file is mixed down to one channel.
    std::vector<float> samples;

    /// Seconds the clip lasts at its own rate.
    float duration() const { return rate > 0 ? static_cast<float>(samples.size()) / rate : 0.0f; }

    /// Reads a RIFF WAV file of 16-bit PCM, mono or stereo. nullopt with `problem` set (naming
    /// what is wrong) for anything else or a damaged file.
    static std::optional<SoundClip> fromWav(std::span<const unsigned char> bytes,
                                            std::string& problem);
    static std::optional<SoundClip> loadWav(const std::filesystem::path& file,
                                            std::string& problem);
};

}  // namespace rv
