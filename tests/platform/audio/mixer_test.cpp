// The mixer's arithmetic: gains, pitch, loops, stops and mutes that ease instead of clicking,
// clipping, and which voice gives way on a full mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

constexpr int kRate = 1000;  // frames a second: one frame a millisecond keeps the sums readable

std::shared_ptr<const rv::SoundClip> constant(float value, int samples, int rate = kRate) {
    auto clip = std::make_shared<rv::SoundClip>();
    clip->rate = rate;
    clip->samples.assign(static_cast<size_t>(samples), value);
    return clip;
}

std::shared_ptr<const rv::SoundClip> ramp(int samples, int rate = kRate) {
    auto clip = std::make_shared<rv::SoundClip>();
    clip->rate = rate;
    for (int i = 0; i < samples; ++i)
        clip->samples.push_back(static_cast<float>(i) / static_cast<float>(samples));
    return clip;
}

std::vector<float> mix(rv::Mixer& m, int frames, int channels = 1) {
    std::vector<float> out(static_cast<size_t>(frames * channels), 99.0f);
    m.mix(out.data(), frames, channels);
    return out;
}

TEST(Mixer, GainsAddUpAndEveryChannelGetsTheSameSound) {
    struct Case {
        std::vector<std::pair<float, float>> voices;  // (sample value, gain)
        float expected;
    };
    const Case cases[] = {
        {{{0.5f, 1.0f}}, 0.5f},
        {{{0.5f, 0.5f}}, 0.25f},
        {{{0.5f, 0.5f}, {-0.2f, 1.0f}}, 0.05f},
        {{{0.8f, 1.0f}, {0.8f, 1.0f}}, 1.0f},     // clipped at the top
        {{{-0.7f, 1.0f}, {-0.7f, 1.0f}}, -1.0f},  // and at the bottom
        {{{0.9f, 3.0f}}, 1.0f},
    };
    for (const Case& c : cases) {
        rv::Mixer m(kRate);
        for (auto [value, gain] : c.voices)
            m.play(constant(value, 100), gain);
        const std::vector<float> out = mix(m, 10, 2);
        for (float s : out)
            EXPECT_NEAR(s, c.expected, 1e-6f) << c.voices.size() << " voices";
    }
}

TEST(Mixer, AOneShotEndsAndItsVoiceIsFreedWhileALoopGoesRound) {
    rv::Mixer m(kRate);
    const uint32_t once = m.play(constant(0.5f, 50), 1.0f);
    const uint32_t loop = m.play(constant(0.25f, 50), 1.0f, 1.0f, true);
    std::vector<float> out = mix(m, 200);
    EXPECT_FALSE(m.playing(once));
    EXPECT_TRUE(m.playing(loop));
    // The loop fades in over the ramp; after that it is its own level, the one-shot's 50 frames
    // on top of it, then the loop alone for the rest.
    const int ramp = static_cast<int>(rv::Mixer::kRampSeconds * kRate);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out[ramp + 5], 0.75f, 1e-6f);
    EXPECT_NEAR(out[60], 0.25f, 1e-6f);
    EXPECT_NEAR(out[199], 0.25f, 1e-6f);
    for (size_t i = 1; i <= static_cast<size_t>(ramp); ++i)
        EXPECT_GE(out[i] - 0.5f, out[i - 1] - 0.5f - 1e-6f) << "the loop's fade-in falls at " << i;
}

TEST(Mixer, PitchReadsTheClipFasterOrSlowerBetweenItsSamples) {
    struct Case {
        float pitch;
        int clipRate;
        int framesToEnd;  // output frames until the one-shot is over
    };
    const Case cases[] = {
        {1.0f, kRate, 99},
        {2.0f, kRate, 50},
        {0.5f, kRate, 198},
        {1.0f, kRate / 2, 198},  // a clip at half the output's rate lasts twice as many frames
    };
    for (const Case& c : cases) {
        rv::Mixer m(kRate);
        const uint32_t v = m.play(ramp(100, c.clipRate), 1.0f, c.pitch);
        int frames = 0;
        while (m.playing(v) && frames < 1000) {
            mix(m, 1);
            ++frames;
        }
        EXPECT_NEAR(frames, c.framesToEnd + 1, 1) << "pitch " << c.pitch << " rate " << c.clipRate;
    }
    // Half speed lands between samples: the value is interpolated, not held.
    rv::Mixer m(kRate);
    m.play(ramp(100), 1.0f, 0.5f);
    const std::vector<float> out = mix(m, 4);
    EXPECT_NEAR(out[1], 0.005f, 1e-6f);
    EXPECT_NEAR(out[3], 0.015f, 1e-6f);
}

TEST(Mixer, StopsGainChangesAndMutesEaseOverTheRamp) {
    const int ramp = static_cast<int>(rv::Mixer::kRampSeconds * kRate);
    rv::Mixer m(kRate);
    const uint32_t loop = m.play(constant(1.0f, 10), 1.0f, 1.0f, true);
    mix(m, ramp + 1);
    m.setGain(loop, 0.5f);
    std::vector<float> out = mix(m, ramp + 1);
    EXPECT_GT(out[0], 0.9f);  // no jump
    EXPECT_NEAR(out[ramp], 0.5f, 1e-4f);

    m.setMasterGain(0.0f);
    out = mix(m, ramp + 2);
    EXPECT_GT(out[0], 0.45f);
    EXPECT_NEAR(out[ramp + 1], 0.0f, 1e-6f);
    EXPECT_TRUE(m.playing(loop)) << "a muted mixer keeps its voices";
    m.setMasterGain(1.0f);
    mix(m, ramp + 1);

    m.stop(loop);
    out = mix(m, ramp + 2);
    EXPECT_GT(out[0], 0.45f);
    EXPECT_FALSE(m.playing(loop));
    EXPECT_NEAR(out[ramp + 1], 0.0f, 1e-6f);
    EXPECT_EQ(m.playingCount(), 0);
}

TEST(Mixer, AFullMixerLetsTheOldestOneShotGoAndKeepsItsLoops) {
    rv::Mixer m(kRate);
    const uint32_t loop = m.play(constant(0.01f, 10), 1.0f, 1.0f, true);
    const uint32_t oldest = m.play(constant(0.01f, 1000), 1.0f);
    for (int i = 2; i < rv::Mixer::kVoices; ++i)
        m.play(constant(0.01f, 1000), 1.0f);
    ASSERT_EQ(m.playingCount(), rv::Mixer::kVoices);
    const uint32_t newest = m.play(constant(0.01f, 1000), 1.0f);
    EXPECT_EQ(m.playingCount(), rv::Mixer::kVoices);
    EXPECT_TRUE(m.playing(newest));
    EXPECT_TRUE(m.playing(loop));
    EXPECT_FALSE(m.playing(oldest));
}

TEST(Mixer, AnEmptyClipPlaysNothing) {
    rv::Mixer m(kRate);
    EXPECT_EQ(m.play(nullptr, 1.0f), 0u);
    EXPECT_EQ(m.play(constant(0.5f, 0), 1.0f), 0u);
    const std::vector<float> out = mix(m, 8, 2);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
}

}  // namespace
