/*
 * Throws bursts of small tumbling quads and moves them until they age out. play() appends new
 * pieces, advance() moves them and drops the expired ones, and draw() turns the survivors into
 * camera-facing quads in the batch. They share one piece list, and the random numbers come from a
 * private generator whose state carries on from burst to burst.
 */
#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/render/quad_batch.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace rv {

ParticleEffect::ParticleEffect() {
    exposeMethod("Play", [this] { play(); });
}

float ParticleEffect::random01() {
    // Zero would stay zero through the shifts, so the state is seeded on first use. The odd
    // multiplier keeps a nonzero seed nonzero, and changing seed after that has no effect.
    if (state_ == 0) state_ = seed ? seed * 2654435761u : 0x9E3779B9u;
    // xorshift32: small, fast and the same on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result starts at 0 and never reaches 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::play() {
    const Vec3 origin = transform().position();
    const Vec3 up = transform().up();
    const Vec3 side = transform().right();
    for (int i = 0; i < count; ++i) {
        // With a spread of 40, a random 0.75 gives 0.5 * 40 = 20 degrees. The fan is flat, in the
        // plane of up and right.
        const float a = (random01() * 2.0f - 1.0f) * spreadDegrees * kDegToRad;
        const Vec3 dir = up * std::cos(a) + side * std::sin(a);
        const float speed = speedMin + (speedMax - speedMin) * random01();
        Piece p;
        p.position = origin;
        p.velocity = dir * speed;
        p.angle = random01() * 6.2831853f;
        p.spin = (random01() * 2.0f - 1.0f) * spinDegrees * kDegToRad;
        p.flutter = random01() * 6.2831853f;
        p.flutterSpeed = 4.0f + 8.0f * random01();
        p.age = 0;
        p.color = colors.empty()
                      ? Color::white()
                      : colors[std::min(colors.size() - 1,
                                        static_cast<size_t>(random01() * colors.size()))];
        pieces_.push_back(p);
    }
}

void ParticleEffect::advance(float dt) {
    if (dt <= 0) return;
    // Clamped at 0 so a long frame stops a piece instead of reversing it: drag 1.2 with dt 1 would
    // give -0.2.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Piece& p : pieces_) {
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        p.flutter += p.flutterSpeed * dt;
        p.age += dt;
    }
    pieces_.erase(std::remove_if(pieces_.begin(), pieces_.end(),
                                 [&](const Piece& p) { return p.age >= lifetime; }),
                  pieces_.end());
}

void ParticleEffect::onFirstFrame() {
    if (playOnStart) play();
}

void ParticleEffect::onFrame() {
    advance(world().time().deltaTime);
}

Vec3 ParticleEffect::drawPosition() const {
    // The burst is sorted as one item by the object's place, wherever its pieces have flown.
    return transform().position();
}

void ParticleEffect::draw(SceneDrawContext& context) {
    context.batch.setTexture(nullptr);
    const float h = size * 0.5f;
    for (const Piece& p : pieces_) {
        const float c = std::cos(p.angle), s = std::sin(p.angle);
        // A paper piece turning over in the air: its width narrows and widens.
        const float w = h * (0.35f + 0.65f * std::fabs(std::cos(p.flutter)));
        const Vec3 ax = (context.right * c + context.up * s) * w;
        const Vec3 ay = (context.up * c - context.right * s) * h;
        Color col = p.color;
        const float left = lifetime - p.age;
        // With fadeTime 0.8 and 0.4 seconds left, the alpha is halved.
        if (fadeTime > 0 && left < fadeTime) col.a *= std::max(0.0f, left / fadeTime);
        const Vec3 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                 p.position - ax + ay};
        context.batch.quad(corners, {0, 0}, {1, 1}, col);
    }
}

}  // namespace rv
