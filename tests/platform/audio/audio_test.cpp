// The world's sound: cues logged in order when nothing plays them, played through an output's
// mixer when one is there, muting, and the game's clips as the tool writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace fs = std::filesystem;

namespace {

// Every cue the game plays, each a file the sound tool writes.
const char* const kGameCues[] = {"pour",  "land", "pop",      "switch",  "step",
                                 "arrow", "tap",  "confetti", "complete"};

// Matches "Sound" at position 0 only, so other log lines, warnings among them, drop out unless
// they begin with that word. The order of the log is kept, which lets a test compare the whole
// sequence.
std::vector<std::string> soundLines() {
    std::vector<std::string> out;
    for (const rv::LogLine& l : rv::Log::lines())
        if (l.text.rfind("Sound", 0) == 0) out.push_back(l.text);
    return out;
}

// Stream-buffer iterators copy the raw bytes; formatted reads would skip those that look like
// white space.
std::vector<unsigned char> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a world of its own, so its cue count and loops start fresh. The log is reached
// through static calls and outlives a test, hence the clear in SetUp. The asset root is set before
// a test asks for a cue, since clips are looked up beneath it.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rv::Log::setEcho(false);
        rv::Log::clear();
        rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
    }
    rv::World world;
};

/// An output with no device: its mixer is pulled by the test.
class TestOutput : public rv::AudioOutput {
  public:
    // The lock here is a plain flag, enough because the test mixes on its own thread. Audio has to
    // call lock() before it reaches for the mixer, and a call without it fails the test that is
    // running.
    rv::Mixer& mixer() override {
        EXPECT_TRUE(locked) << "the mixer was touched without the output's lock";
        return mixer_;
    }
    void lock() override { locked = true; }
    void unlock() override { locked = false; }
    void setPaused(bool p) override { paused = p; }
    rv::AudioOutputStats stats() const override { return {}; }
    std::string description() const override { return "test"; }
    // Mixes 1024 stereo frames, hence 2048 floats, and returns the largest absolute sample. At
    // 48000 Hz that is about 21 ms of sound, and each call moves the voices and fades on by as
    // much.
    float pull() {
        std::vector<float> out(2048);
        mixer_.mix(out.data(), 1024, 2);
        float peak = 0;
        for (float s : out)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }
    bool locked = false;
    bool paused = false;

  private:
    rv::Mixer mixer_{48000};
};

// Four cues count: pop, step, the start of the pour loop and the muted tap. Moving the loop's gain
// from 0.4 to 0.7 adds neither a line nor a count, and the loop's end adds a line but no count. A
// pitch is written only for step, the one cue given a pitch of its own.
TEST_F(AudioTest, WithoutAnOutputEachCueIsLoggedInOrder) {
    rv::Audio& audio = rv::Audio::of(world);
    audio.play("pop");
    audio.play("step", 1.0f, 1.5f);
    audio.setLoop("pour", 0.4f);
    audio.setLoop("pour", 0.7f);  // the loop's gain moves: no new cue
    audio.setMuted(true);
    audio.play("tap");
    audio.setMuted(false);
    audio.setLoop("pour", 0.0f);
    audio.setLoop("pour", 0.0f);  // already over
    const std::vector<std::string> expected = {"Sound: pop", "Sound: step at pitch 1.500",
                                               "Sound: pour loop", "Sound: tap (muted)",
                                               "Sound: pour loop ends"};
    EXPECT_EQ(soundLines(), expected);
    EXPECT_EQ(audio.cueCount(), 4);
    EXPECT_FALSE(audio.looping("pour"));
}

// The second play must not repeat the warning, or a cue fired often would flood the log. Both
// plays still count, so the cue count does not depend on which clips are present.
TEST_F(AudioTest, AMissingClipIsOneWarningNamingItAndTheCueStillCounts) {
    rv::Audio& audio = rv::Audio::of(world);
    audio.play("no-such-sound");
    audio.play("no-such-sound");
    int warnings = 0;
    for (const rv::LogLine& l : rv::Log::lines())
        if (l.level == rv::LogLevel::Warning) {
            ++warnings;
            EXPECT_NE(l.text.find("Sounds/no-such-sound"), std::string::npos) << l.text;
        }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(audio.cueCount(), 2);
}

TEST_F(AudioTest, WithAnOutputCuesPlayThroughItsMixerAndMuteSilencesThem) {
    rv::Audio& audio = rv::Audio::of(world);
    auto owned = std::make_unique<TestOutput>();
    // Ownership moves to the audio on the next line, so this reference is how the test still
    // reaches the output. It stays good as long as the audio keeps that output.
    TestOutput& out = *owned;
    audio.setOutput(std::move(owned));
    audio.play("complete");
    audio.setLoop("pour", 0.5f);
    EXPECT_TRUE(soundLines().empty()) << "a device plays the cues; the log is for headless runs";
    out.lock();
    EXPECT_EQ(out.mixer().playingCount(), 2);
    EXPECT_GT(out.pull(), 0.1f);
    out.unlock();

    audio.setMuted(true);
    out.lock();
    // One pull is 1024 frames, short of the 1440 the fade takes. Two make 2048, so the third lies
    // wholly after the fade and its peak can be compared with exactly 0.
    out.pull();  // the mute eases in over 1440 frames
    out.pull();
    EXPECT_EQ(out.pull(), 0.0f);
    out.unlock();
    audio.setMuted(false);
    audio.setLoop("pour", 0.0f);
    out.lock();
    out.pull();
    out.pull();
    // The voice left is "complete". Six pulls have run by now, 6144 frames or 0.128 s, so the clip
    // must last longer than that for the count to be 1.
    EXPECT_EQ(out.mixer().playingCount(), 1) << "the loop did not end";
    out.unlock();
    audio.setPaused(true);
    EXPECT_TRUE(out.paused);
}

// Checks both directions: every listed cue loads with a sensible length and level, and every file
// in the folder is a listed cue. Adding or removing a sound therefore means changing kGameCues as
// well.
TEST_F(AudioTest, TheGameLoadsEveryClipTheToolWrites) {
    rv::Audio& audio = rv::Audio::of(world);
    for (const char* cue : kGameCues) {
        auto clip = audio.clip(cue);
        ASSERT_NE(clip, nullptr) << cue;
        EXPECT_EQ(clip->rate, 22050) << cue;
        EXPECT_GT(clip->duration(), 0.03f) << cue;
        EXPECT_LT(clip->duration(), 2.0f) << cue << " is not a short effect";
        float peak = 0;
        for (float s : clip->samples)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f) << cue << " is nearly silent";
        EXPECT_LE(peak, 0.9f) << cue << " leaves no headroom";
    }
    // Fetching a clip is not playing it, so no cue may have been logged.
    EXPECT_TRUE(soundLines().empty());
    // Nothing under Sounds/ that the game never plays.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(RIVULET_SOURCE_ASSETS) / "Sounds")) {
        ++files;
        const std::string name = entry.path().stem().string();
        EXPECT_NE(std::find(std::begin(kGameCues), std::end(kGameCues), name), std::end(kGameCues))
            << entry.path().filename() << " is not a cue of the game";
    }
    // With each name already found in the list, an equal count also rules out two files sharing a
    // stem, such as one cue in two formats.
    EXPECT_EQ(files, static_cast<int>(std::size(kGameCues)));
}

TEST_F(AudioTest, TheToolWritesTheSameFilesAgain) {
    const fs::path source = fs::path(RIVULET_SOURCE_ASSETS).parent_path();
    const fs::path out = fs::temp_directory_path() / "rivulet-audio-test-sounds";
    // Files left by an earlier run that stopped half-way could otherwise be compared in place of
    // fresh ones.
    fs::remove_all(out);
    const std::string command = "python3 \"" + (source / "tools" / "make_sounds.py").string() +
                                "\" \"" + out.string() + "\" > /dev/null";
    // An empty script tells whether python3 runs at all. Without it the test is skipped, while a
    // failure of the tool itself still fails the test.
    if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "no python3 here";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* cue : kGameCues) {
        const std::string file = std::string(cue) + ".wav";
        EXPECT_EQ(bytesOf(out / file), bytesOf(source / "assets" / "Sounds" / file))
            << file << " differs from what tools/make_sounds.py writes: run it and commit";
    }
    fs::remove_all(out);
}

TEST(SoundClip, ReadsSixteenBitPcmAndNamesWhatIsWrongWithAnythingElse) {
    // A header for `channels` channels at 8000 Hz, `bits` bits, `format` (1: PCM), then data.
    auto wav = [](int format, int channels, int bits, std::vector<int16_t> data, bool cut = false) {
        // Builds the file byte by byte, low byte first as WAV requires, whatever the byte order of
        // the machine: 8000 is 0x1F40 and is written 40 1F 00 00.
        std::vector<unsigned char> b;
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        };
        auto put16 = [&](uint16_t v) {
            b.push_back(static_cast<unsigned char>(v));
            b.push_back(static_cast<unsigned char>(v >> 8));
        };
        const uint32_t dataBytes = static_cast<uint32_t>(data.size() * 2);
        b.insert(b.end(), {'R', 'I', 'F', 'F'});
        // The 36 is "WAVE" (4), the fmt chunk (8 + 16) and the data chunk's header (8). The 10 is
        // the LIST chunk: 8 of header, 1 of content and 1 of padding.
        put32(36 + dataBytes + 10);
        b.insert(b.end(), {'W', 'A', 'V', 'E'});
        b.insert(b.end(), {'L', 'I', 'S', 'T'});  // a chunk to skip, odd-sized
        // RIFF pads odd chunks to an even length without counting the pad. A reader that skips
        // just the 1 byte stated here lands on the pad and misses the fmt chunk.
        put32(1);
        b.insert(b.end(), {'x', 0});
        b.insert(b.end(), {'f', 'm', 't', ' '});
        put32(16);
        put16(static_cast<uint16_t>(format));
        put16(static_cast<uint16_t>(channels));
        put32(8000);
        put32(8000u * channels * bits / 8);
        put16(static_cast<uint16_t>(channels * bits / 8));
        put16(static_cast<uint16_t>(bits));
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        // When cut, the chunk claims 100 bytes more than follow: three samples give 6 bytes but a
        // stated size of 106.
        put32(dataBytes + (cut ? 100 : 0));
        for (int16_t s : data)
            put16(static_cast<uint16_t>(s));
        return b;
    };
    std::string problem;
    auto mono = rv::SoundClip::fromWav(wav(1, 1, 16, {0, 16384, -32768}), problem);
    ASSERT_TRUE(mono) << problem;
    EXPECT_EQ(mono->rate, 8000);
    // Samples are divided by 32768, so 16384 gives 0.5 and -32768 gives -1. These values are exact
    // in a float, so plain equality works.
    EXPECT_EQ(mono->samples, (std::vector<float>{0.0f, 0.5f, -1.0f}));
    auto stereo = rv::SoundClip::fromWav(wav(1, 2, 16, {16384, 0, -16384, -16384}), problem);
    ASSERT_TRUE(stereo) << problem;
    // The two channels are averaged into one: (16384 + 0) / 2 / 32768 is 0.25, and two of -16384
    // give -0.5.
    EXPECT_EQ(stereo->samples, (std::vector<float>{0.25f, -0.5f}));

    struct Bad {
        std::vector<unsigned char> bytes;
        const char* says;
    };
    const Bad bad[] = {
        {{'n', 'o', 'p', 'e'}, "not a RIFF WAVE"},
        {wav(3, 1, 32, {0, 0}), "only 16-bit PCM"},
        {wav(1, 6, 16, {0}), "channel count 6"},
        {wav(1, 1, 16, {1, 2, 3}, true), "cut short"},
    };
    for (const Bad& b : bad) {
        // Cleared so that a message from the case before cannot satisfy this one.
        problem.clear();
        EXPECT_FALSE(rv::SoundClip::fromWav(b.bytes, problem)) << b.says;
        EXPECT_NE(problem.find(b.says), std::string::npos) << problem;
    }
}

}  // namespace
