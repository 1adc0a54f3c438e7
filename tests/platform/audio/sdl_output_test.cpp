// The mixer played through SDL2's audio, with SDL's disk driver standing in for a sound card:
// what the device took from the mixer is in the file, as loud as the clip was played.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace fs = std::filesystem;

namespace {

TEST(SdlAudioOutput, TheDiskDriverRecordsWhatTheMixerPlays) {
    rv::Log::setEcho(false);
    const fs::path file = fs::temp_directory_path() / "rivulet-sdl-output-test.raw";
    fs::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    float peak = 0;
    size_t samples = 0;
    {
        rv::World world;
        rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
        std::string error;
        auto output = rv::SdlAudioOutput::open(error);
        ASSERT_NE(output, nullptr) << error;
        EXPECT_NE(output->description().find("disk"), std::string::npos) << output->description();
        rv::Audio& audio = rv::Audio::of(world);
        audio.setOutput(std::move(output));
        audio.play("complete", 0.5f);
        // The disk driver plays in real time: half a second of the chime.
        SDL_Delay(500);
        const rv::AudioOutputStats stats = audio.output()->stats();
        EXPECT_GT(stats.frames, 4096u);
        peak = stats.peak;
        audio.setOutput(nullptr);  // closes the device, which flushes the file
        auto clip = audio.clip("complete");
        ASSERT_NE(clip, nullptr);
        float clipPeak = 0;
        for (float s : clip->samples)
            clipPeak = std::max(clipPeak, std::fabs(s));
        // Played at half gain: no louder than half the clip, and not far below it.
        EXPECT_LE(peak, 0.5f * clipPeak + 1e-3f);
        EXPECT_GT(peak, 0.25f * clipPeak);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> raw;
    float s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        raw.push_back(s);
    samples = raw.size();
    float filePeak = 0;
    for (float v : raw)
        filePeak = std::max(filePeak, std::fabs(v));
    EXPECT_GT(samples, 8192u) << "stereo float frames in " << file;
    EXPECT_NEAR(filePeak, peak, 1e-4f) << "the file holds what the mixer made";
    fs::remove(file);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
