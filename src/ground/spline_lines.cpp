/*
 * Draws a line through the ground's collider points: the first frame makes the renderer from a
 * template and finds the collider chain, then each frame copies the chain's shifted points into
 * the renderer and shows it as the settings ask.
 */
#include "ground/spline_lines.h"

#include "ground/spline_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

void SplineLines::onFirstFrame() {
    if (line)
        if (rv::SceneObject* made = rv::Assets::of(world()).instantiate(*line, &transform()))
            _renderer.reset(made->getComponentInChildren<rv::LineRenderer>(true));
    rv::Transform* parent = transform().parent();
    rv::SceneObject& around = parent ? parent->object() : object();
    _splineCollider.reset(around.getComponentInChildren<Ground::SplineCollider>());
}

void SplineLines::onFrame() {
    rv::LineRenderer* renderer = _renderer.get();
    if (!renderer) return;
    const float yOffset = settings ? settings->yPositionOffset : -0.5f;
    const float z = settings ? settings->zPosition : -1.25f;
    if (Ground::SplineCollider* chain = _splineCollider.get()) {
        const auto& pts = chain->_points;
        if (!pts.empty()) {
            renderer->positions.resize(pts.size());
            for (size_t k = 0; k < pts.size(); ++k) {
                // A missing point is taken as the world origin before the shift, so the renderer
                // keeps one position for every entry in the chain.
                const rv::Vec3 p = pts[k] ? pts[k]->position() : rv::Vec3(0);
                renderer->positions[k] = {p.x, p.y + yOffset, z + 0.01f};
            }
        }
    }
    renderer->setEnabled(settings && settings->showGroundLines);
}
