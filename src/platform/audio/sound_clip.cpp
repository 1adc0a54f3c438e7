/*
 * Turns the bytes of a WAV file into mono float samples. loadWav() reads the whole file into
 * memory and hands it to fromWav(), which checks the header and then walks the chunks. The format
 * chunk sets how the data chunk is decoded, and the first data chunk ends the walk. Each failure
 * sets the problem text and returns nothing.
 */
#include "platform/audio/sound_clip.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace rv {

namespace {
// Little-endian reads with no bounds check: the caller makes sure the bytes exist. The top byte is
// widened to unsigned first, since shifting it as an int could reach the sign bit.
uint32_t u32(std::span<const unsigned char> b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t u16(std::span<const unsigned char> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
}  // namespace

std::optional<SoundClip> SoundClip::fromWav(std::span<const unsigned char> bytes,
                                            std::string& problem) {
    if (bytes.size() < 12 || u32(bytes, 0) != 0x46464952u /* RIFF */ ||
        u32(bytes, 8) != 0x45564157u /* WAVE */) {
        problem = "not a RIFF WAVE file";
        return std::nullopt;
    }
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    // Chunks after the header: "fmt " must come before "data"; others are skipped.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t id = u32(bytes, at);
        const size_t size = u32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees body is within the bytes, so this subtraction cannot wrap,
        // whereas body + size could where size_t is 32 bits.
        if (size > bytes.size() - body) {
            problem = "a chunk runs past the end of the file (cut short?)";
            return std::nullopt;
        }
        if (id == 0x20746d66u /* "fmt " */) {
            if (size < 16) {
                problem = "its format chunk is too short";
                return std::nullopt;
            }
            const uint16_t format = u16(bytes, body);
            channels = u16(bytes, body + 2);
            // A rate too large for int turns negative here and fails the range check below.
            rate = static_cast<int>(u32(bytes, body + 4));
            bits = u16(bytes, body + 14);
            if (format != 1 || bits != 16) {
                problem = "only 16-bit PCM is read (format " + std::to_string(format) + ", " +
                          std::to_string(bits) + " bits)";
                return std::nullopt;
            }
            if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
                problem = "unusable channel count " + std::to_string(channels) + " or rate " +
                          std::to_string(rate);
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == 0x61746164u /* "data" */) {
            if (!haveFormat) {
                problem = "its data comes before its format";
                return std::nullopt;
            }
            SoundClip clip;
            clip.rate = rate;
            const size_t frameBytes = 2u * static_cast<size_t>(channels);
            // Rounds down, so a partial last frame is dropped: 10 bytes of stereo give 2 frames.
            const size_t frames = size / frameBytes;
            clip.samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    // The signed cast restores negative samples: 0xC000 becomes -16384, which
                    // scales to -0.5.
                    const auto s = static_cast<int16_t>(u16(bytes, body + f * frameBytes + 2u * c));
                    sum += static_cast<float>(s) / 32768.0f;
                }
                // Averaging keeps stereo within range: 0.5 and -0.25 give 0.125.
                clip.samples[f] = sum / static_cast<float>(channels);
            }
            return clip;
        }
        // With a size of 5 the next chunk starts at body + 6.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    problem = haveFormat ? "it has no data chunk" : "it has no format chunk";
    return std::nullopt;
}

std::optional<SoundClip> SoundClip::loadWav(const std::filesystem::path& file,
                                            std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot be opened";
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    return fromWav(bytes, problem);
}

}  // namespace rv
