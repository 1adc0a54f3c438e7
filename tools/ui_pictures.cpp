// Draws the user-interface pictures of the "UI" scene (hand, rings, button icons, star) into
// PNG files: signed distances, 4x4 supersampled.
// Build and run from the repository root:
//   g++ -O2 -std=c++20 -isystem /usr/include/stb tools/ui_pictures.cpp -o ui_pictures
//   ./ui_pictures assets/Textures/UI
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct V { float x, y; };
static V sub(V a, V b) { return {a.x - b.x, a.y - b.y}; }
static float len(V a) { return std::sqrt(a.x * a.x + a.y * a.y); }
static float circle(V p, V c, float r) { return len(sub(p, c)) - r; }
static float capsule(V p, V a, V b, float r) {
    V pa = sub(p, a), ba = sub(b, a);
    float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.f, 1.f);
    return len({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}
static float rbox(V p, V c, V half, float r) {
    V q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    V m{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return len(m) + std::min(std::max(q.x, q.y), 0.f) - r;
}
struct Rgba { float r, g, b, a; };
using Shader = std::function<Rgba(V)>;

static void draw(const std::string& file, int size, const Shader& shade) {
    std::vector<unsigned char> px(size * size * 4);
    const int ss = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    Rgba c = shade({x + (i + 0.5f) / ss, y + (j + 0.5f) / ss});
                    r += c.r * c.a; g += c.g * c.a; b += c.b * c.a; a += c.a;
                }
            unsigned char* o = &px[(y * size + x) * 4];
            const float n = ss * ss;
            o[0] = a > 0 ? (unsigned char)std::lround(255 * r / a) : 255;
            o[1] = a > 0 ? (unsigned char)std::lround(255 * g / a) : 255;
            o[2] = a > 0 ? (unsigned char)std::lround(255 * b / a) : 255;
            o[3] = (unsigned char)std::lround(255 * a / n);
        }
    stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4);
}

static const Rgba kClear{1, 1, 1, 0};
static const Rgba kInk{0.13f, 0.17f, 0.32f, 1};
static const Rgba kSkin{1, 1, 1, 1};
static const Rgba kCuff{0.30f, 0.55f, 0.98f, 1};

// A pointing hand on 128 px; the fingertip at (52, 3) in the released pose.
static Rgba hand(V p, bool tap) {
    const float top = tap ? 22.f : 14.f;
    float d = capsule(p, {52, top}, {52, 66}, 11);
    d = std::min(d, rbox(p, {66, 88}, {27, 24}, 13));
    d = std::min(d, capsule(p, {66, 66}, {70, 72}, 10));
    d = std::min(d, capsule(p, {82, 68}, {84, 74}, 9.5f));
    d = std::min(d, capsule(p, {40, 86}, {27, 70}, 9));
    const float cuff = rbox(p, {66, 118}, {23, 9}, 4);
    const float outline = 4;
    if (cuff < 0) return kCuff;
    if (cuff < outline && d > 0) return kInk;
    if (d < 0) {
        // Creases where the curled fingers meet the palm.
        const float crease = std::min(capsule(p, {62, 76}, {90, 78}, 1.2f), capsule(p, {78, 62}, {78, 74}, 1.2f));
        return crease < 0 ? kInk : kSkin;
    }
    if (d < outline) return kInk;
    if (tap) {
        // Three short strokes around the pressed fingertip.
        const float s = std::min({capsule(p, {52, 2}, {52, 6}, 2.2f), capsule(p, {34, 8}, {38, 12}, 2.2f),
                                  capsule(p, {70, 8}, {66, 12}, 2.2f)});
        if (s < 0) return kInk;
    }
    return kClear;
}

static Rgba ring(V p) {
    const float d = std::fabs(circle(p, {64, 64}, 54)) - 7;
    return d < 0 ? kSkin : kClear;
}

// A circular arrow turning clockwise, on 96 px.
static Rgba retryIcon(V p) {
    const V c{48, 48};
    const V q = sub(p, c);
    float ang = std::atan2(q.y, q.x) * 57.2958f;  // y grows downwards
    if (ang < 0) ang += 360;
    float d = std::fabs(len(q) - 30) - 8;
    if (ang > 300 && ang < 350) d = 1;  // the gap
    // Arrowhead at the gap's start (300 degrees), pointing along the turn.
    const float a = 300 / 57.2958f;
    const V tip{c.x + 30 * std::cos(a), c.y + 30 * std::sin(a)};
    const V dir{-std::sin(a), std::cos(a)};  // tangent, direction of increasing angle
    const V out{std::cos(a), std::sin(a)};
    const V base{tip.x - dir.x * 2, tip.y - dir.y * 2};
    const V p0{base.x + out.x * 20, base.y + out.y * 20}, p1{base.x - out.x * 20, base.y - out.y * 20},
        p2{tip.x + dir.x * 22, tip.y + dir.y * 22};
    auto edge = [](V a, V b, V p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const float e0 = edge(p0, p1, p), e1 = edge(p1, p2, p), e2 = edge(p2, p0, p);
    const bool inTri = (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
    return (d < 0 || inTri) ? kSkin : kClear;
}

// A rounded triangle pointing right, on 96 px.
static Rgba nextIcon(V p) {
    const V a{30, 20}, b{30, 76}, c{76, 48};
    float d = std::min({capsule(p, a, b, 7), capsule(p, b, c, 7), capsule(p, c, a, 7)});
    auto edge = [](V a, V b, V p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const float e0 = edge(a, b, p), e1 = edge(b, c, p), e2 = edge(c, a, p);
    const bool in = (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
    return (d < 0 || in) ? kSkin : kClear;
}

// A five-pointed star, on 128 px.
static Rgba star(V p) {
    const V c{64, 67};
    V q = sub(p, c);
    float ang = std::atan2(q.x, -q.y);
    const float sector = 2 * 3.14159265f / 5;
    ang = std::fmod(ang + 10 * sector + sector / 2, sector) - sector / 2;
    const float r = len(q);
    const V l{r * std::sin(std::fabs(ang)), r * std::cos(ang)};
    // Edge from the outer tip (0, R) to the inner corner at half a sector.
    const float R = 58, ri = 25;
    const V tip{0, R}, in{ri * std::sin(sector / 2), ri * std::cos(sector / 2)};
    const float side = (in.x - tip.x) * (l.y - tip.y) - (in.y - tip.y) * (l.x - tip.x);
    return side < 0 ? kSkin : kClear;
}

// A loudspeaker facing right, on 96 px: with sound waves (on), or crossed out (off).
static Rgba speaker(V p, bool on) {
    auto edge = [](V a, V b, V p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    // The body and its cone, a rounded box and a trapezoid opening to the right.
    float d = rbox(p, {24, 48}, {9, 11}, 3);
    const V a{30, 37}, b{50, 18}, c{50, 78}, e{30, 59};
    const float e0 = edge(a, b, p), e1 = edge(b, c, p), e2 = edge(c, e, p), e3 = edge(e, a, p);
    const bool cone = (e0 >= 0 && e1 >= 0 && e2 >= 0 && e3 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0 && e3 <= 0);
    d = std::min(d, std::min(capsule(p, b, c, 3), cone ? -1.f : 1.f));
    if (d < 0) return kSkin;
    const V q = sub(p, {50, 48});
    const float ang = std::fabs(std::atan2(q.y, q.x));
    if (on) {
        // Two arcs, +-45 degrees about the cone's axis.
        for (float r : {14.f, 27.f})
            if (ang < 0.8f && std::fabs(len(q) - r) < 4.f) return kSkin;
    } else if (std::min(capsule(p, {60, 36}, {82, 60}, 4.5f), capsule(p, {60, 60}, {82, 36}, 4.5f)) < 0) {
        return kSkin;
    }
    return kClear;
}

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    draw(dir + "/HandRelease.png", 128, [](V p) { return hand(p, false); });
    draw(dir + "/HandTap.png", 128, [](V p) { return hand(p, true); });
    draw(dir + "/Ring.png", 128, ring);
    draw(dir + "/Retry.png", 96, retryIcon);
    draw(dir + "/Next.png", 96, nextIcon);
    draw(dir + "/Star.png", 128, star);
    draw(dir + "/SoundOn.png", 96, [](V p) { return speaker(p, true); });
    draw(dir + "/SoundOff.png", 96, [](V p) { return speaker(p, false); });
}
