#include "platform/text/text_effect.h"

#include <array>
#include <cmath>

namespace rv {

namespace {

constexpr std::array<std::string_view, 12> kTags = {
    "",        "<bounce>", "<dangle>", "<fade>", "<pend>", "<incr>",
    "<slide>", "<swing>",  "<rainb>",  "<rot>",  "<wave>", "<wiggle>",
};

// How far along the word one letter lags the one before it, in radians of its cycle: about a
// seventh of a cycle, so a short word shows most of one wave at once.
constexpr float kLag = 0.6f;

// Where a letter's middle stands above its baseline, in letter heights (half a capital).
constexpr float kMiddleHeight = 0.32f;

Vec3 hueToRgb(float hue) {
    const float h = (hue - std::floor(hue)) * 6.0f;
    auto channel = [h](float shift) {
        const float k = std::fmod(shift + h, 6.0f);
        return 1.0f - std::fmax(0.0f, std::fmin(std::fmin(k, 4.0f - k), 1.0f));
    };
    return {channel(5), channel(3), channel(1)};
}

}  // namespace

std::string_view textEffectTag(TextEffect effect) {
    const auto i = static_cast<size_t>(effect);
    return i < kTags.size() ? kTags[i] : std::string_view();
}

TaggedText splitTextEffect(std::string_view text) {
    if (text.empty() || text.front() != '<') return {TextEffect::None, text};
    for (size_t i = 1; i < kTags.size(); ++i)
        if (text.starts_with(kTags[i]))
            return {static_cast<TextEffect>(i), text.substr(kTags[i].size())};
    return {TextEffect::None, text};
}

Color LetterPose::colorOn(const Color& base) const {
    Color c = base;
    if (recoloured) {
        c.r = rgb.x;
        c.g = rgb.y;
        c.b = rgb.z;
    }
    c.a *= alpha;
    return c;
}

LetterPose letterPose(TextEffect effect, int letterIndex, float time) {
    LetterPose p;
    const float lag = kLag * static_cast<float>(letterIndex);
    const float t = time;
    switch (effect) {
        case TextEffect::None:
            break;
        case TextEffect::Bounce:
            p.offset.y = 0.3f * std::fabs(std::sin(4.0f * t - lag));
            break;
        case TextEffect::Dangle:
            p.pivotY = 0.5f;
            p.angle = 12.0f * std::sin(3.0f * t - lag);
            break;
        case TextEffect::Fade:
            p.alpha = 0.55f + 0.45f * std::cos(3.0f * t - lag);
            break;
        case TextEffect::Pendulum:
            p.pivotY = 2.0f;
            p.angle = 10.0f * std::sin(2.5f * t - lag);
            break;
        case TextEffect::Size:
            p.scale = 1.0f + 0.25f * std::sin(4.0f * t - lag);
            break;
        case TextEffect::Slide:
            p.offset.x = 0.15f * std::sin(3.0f * t - lag);
            break;
        case TextEffect::Swing:
            p.pivotY = -0.5f;
            p.angle = 15.0f * std::sin(3.0f * t - lag);
            break;
        case TextEffect::Rainbow:
            p.recoloured = true;
            // One trip round the colours in three seconds; a word of eight letters spans most of
            // the rainbow. Halfway to white, so that every hue stays light enough to read against
            // a dark outline (pure blue would not).
            p.rgb =
                0.5f * (hueToRgb(t / 3.0f + 0.1f * static_cast<float>(letterIndex)) + Vec3(1.0f));
            break;
        case TextEffect::Rotate: {
            // Half a turn a second, each letter 30 degrees behind the one before.
            const float a = 180.0f * t - 30.0f * static_cast<float>(letterIndex);
            p.angle = a - 360.0f * std::floor(a / 360.0f);
            break;
        }
        case TextEffect::Wave:
            p.offset.y = 0.2f * std::sin(4.0f * t - lag);
            break;
        case TextEffect::Wiggle: {
            // Fast, unrelated frequencies on the two axes and a scattered phase per letter read
            // as a nervous shake rather than a wave.
            const float scatter = 2.3f * static_cast<float>(letterIndex);
            p.offset.x = 0.05f * std::sin(17.0f * t + scatter);
            p.offset.y = 0.05f * std::sin(13.0f * t + 1.7f * scatter + 0.9f);
            break;
        }
    }
    return p;
}

void posedCorners(const GlyphQuad& g, const LetterPose& p, float letterHeight, Vec2 out[4]) {
    const Vec2 rest[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
    const Vec2 middle{(g.min.x + g.max.x) * 0.5f, g.baseline + kMiddleHeight * letterHeight};
    const Vec2 pivot = middle + Vec2(0, p.pivotY * letterHeight);
    const float c = std::cos(p.angle * kDegToRad), s = std::sin(p.angle * kDegToRad);
    const Vec2 shift = p.offset * letterHeight;
    for (int i = 0; i < 4; ++i) {
        const Vec2 scaled = middle + (rest[i] - middle) * p.scale;
        const Vec2 d = scaled - pivot;
        out[i] = pivot + Vec2(c * d.x - s * d.y, s * d.x + c * d.y) + shift;
    }
}

}  // namespace rv
