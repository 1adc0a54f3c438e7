/*
 * Puts a transform at an arc-length distance along a spline, facing along the curve. Callers give
 * it a target and a distance; place() then picks the spline, samples it in world space and writes
 * position and rotation together. Without a target or a spline, nothing moves.
 */
#include "platform/spline/spline_positioner.h"

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/spline/spline.h"

namespace rv {

void SplinePositioner::setTarget(SceneObject& object) {
    target.reset(&object.transform());
}

Spline* SplinePositioner::activeSpline() const {
    if (Spline* s = spline.get()) return s;
    return getComponent<Spline>();
}

float SplinePositioner::splineLength() const {
    const Spline* s = activeSpline();
    return s ? s->length() : 0.0f;
}

void SplinePositioner::placeAt(float distanceAlong) {
    distance = distanceAlong;
    place();
}

void SplinePositioner::place() {
    Transform* t = target.get();
    if (!t) return;
    const Spline* s = activeSpline();
    if (!s) {
        // Once is enough: callers place every physics step.
        if (!warnedNoSpline_) Log::warning(displayName() + ": no spline to place the target on");
        warnedNoSpline_ = true;
        return;
    }
    // Out-of-range distances are clamped in the sample only: on a 10-unit spline, 12 lands on the
    // last point while the field stays 12.
    const SplineSample at = s->sampleAtDistance(distance);
    t->setPositionAndRotation(at.position, quatLookRotation(at.tangent, at.normal));
}

}  // namespace rv
