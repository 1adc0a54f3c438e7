/*
 * Turns a polyline into one camera-facing quad per segment and hands them to the scene's quad
 * batch, untextured.
 */
#include "platform/render/line_renderer.h"

#include "platform/render/quad_batch.h"
#include "platform/scene/scene_object.h"

namespace rv {

namespace {
Vec3 worldPoint(const LineRenderer& line, size_t i) {
    return line.worldSpace ? line.positions[i] : line.transform().transformPoint(line.positions[i]);
}
}  // namespace

Vec3 LineRenderer::drawPosition() const {
    Vec3 sum(0);
    for (size_t i = 0; i < positions.size(); ++i)
        sum += worldPoint(*this, i);
    return positions.empty() ? transform().position() : sum / static_cast<float>(positions.size());
}

void LineRenderer::draw(SceneDrawContext& context) {
    context.batch.setTexture(nullptr);
    const size_t n = positions.size();
    // Needs at least two points, as drawVisible checks: with none, n - 1 would wrap round to a
    // huge count.
    const size_t segments = loop ? n : n - 1;
    const float h = width * 0.5f;
    for (size_t s = 0; s < segments; ++s) {
        const Vec3 a = worldPoint(*this, s), b = worldPoint(*this, (s + 1) % n);
        const Vec3 along = b - a;
        Vec3 side = glm::cross(along, context.forward);
        const float len = glm::length(side);
        // The cross product vanishes for coinciding points or a segment seen end-on; skipping it
        // avoids dividing by zero here and in normalize.
        if (len < 1e-8f) continue;
        side *= h / len;
        // Each segment runs half a width past its ends so that joints show no notch.
        const Vec3 ext = glm::normalize(along) * h;
        const Vec3 corners[4] = {a - ext - side, b + ext - side, b + ext + side, a - ext + side};
        context.batch.quad(corners, {0, 0}, {1, 1}, color);
    }
}

}  // namespace rv
