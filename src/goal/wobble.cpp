#include "goal/wobble.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

/// An addition to an amplitude kept within the largest one a frame may add (nothing for NaN).
float Within(float push, float maxWobble) {
    const float limit = std::abs(maxWobble);
    return std::isnan(push) ? 0.0f : std::clamp(push, -limit, limit);
}

/// One frame's addition to an amplitude: the motion times the gain, kept within the gain.
float Kick(float motion, float maxWobble) {
    return Within(motion * maxWobble, maxWobble);
}

/// Frames shorter than this measure no speed (see onFrame).
constexpr float kShortestTimedFrame = 1e-6f;

}  // namespace

void Wobble::onFirstFrame() {
    rend.reset(getComponent<rv::MeshRenderer>());
    if (!rend)
        rv::Log::warning(displayName() +
                         ": no MeshRenderer on this object; the wobble is not shown");
}

void Wobble::Stir(float x, float z) {
    wobbleAmountToAddX += Within(x, MaxWobble);
    wobbleAmountToAddZ += Within(z, MaxWobble);
}

void Wobble::onFrame() {
    const float dt = world().time().deltaTime;
    time += dt;
    wobbleAmountToAddX = Lerp(wobbleAmountToAddX, 0, dt * Recovery);
    wobbleAmountToAddZ = Lerp(wobbleAmountToAddZ, 0, dt * Recovery);
    pulse = 6.2831855f * WobbleSpeed;
    const float swing = std::sin(pulse * time);
    wobbleAmountX = wobbleAmountToAddX * swing;
    wobbleAmountZ = wobbleAmountToAddZ * swing;
    if (rv::MeshRenderer* r = rend.get()) {
        rv::Material& m = r->material();
        m.setFloat("_WobbleX", wobbleAmountX);
        m.setFloat("_WobbleZ", wobbleAmountZ);
    }

    // A frame that took no time (a paused game) has no speed to measure: the motion since the
    // last timed frame waits for the next one, so nothing is divided by zero and nothing is lost.
    if (!(dt >= kShortestTimedFrame)) return;
    const rv::Vec3 position = transform().position();
    const rv::Vec3 rotation = transform().eulerAngles();
    velocity = (lastPos - position) / dt;
    angularVelocity = rotation - lastRot;
    wobbleAmountToAddX += Kick(velocity.x + angularVelocity.z * 0.2f, MaxWobble);
    wobbleAmountToAddZ += Kick(velocity.z + angularVelocity.x * 0.2f, MaxWobble);
    lastPos = position;
    lastRot = rotation;
}
