/*
 * Turns a count of water particles into a fill level. Each frame Measure sets the target, onFrame
 * moves the shown level toward it by a limited step, and Show passes the result to the liquid's
 * fill and, once, its tint.
 */
#include "props/water_gauge.h"

#include <algorithm>
#include <cmath>

#include "goal/fill_amount.h"
#include "goal/fill_color.h"
#include "goal/liquid.h"
#include "goal/wobble.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_simulation.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

void WaterGauge::onFirstFrame() {
    if (!solver) solver.reset(world().findFirst<rv::FluidSolver>());
    if (!liquid) liquid.reset(getComponent<Liquid>());
    if (!liquid || !liquid->FillAmount())
        rv::Log::warning(displayName() +
                         ": no Liquid with a FillAmount to show; the gauge is idle");
    // The container starts at what is there, without a rise from empty.
    Measure();
    _shown = _measured;
    Show(_shown);
}

void WaterGauge::onFrame() {
    Measure();
    const float dt = world().time().deltaTime;
    const float step = std::max(fillSpeed, 0.0f) * std::max(dt, 0.0f);
    const float before = _shown;
    // Neither factor of the step can be negative, as std::clamp needs its low bound no higher than
    // its high one. At fillSpeed 0.5 and a 0.02 second frame, the level moves at most 0.01.
    _shown += std::clamp(_measured - before, -step, step);
    if (_shown != before) Show(_shown);
    if (_shown > before && stir != 0.0f && liquid) {
        if (Wobble* w = liquid->Wobble()) w->Stir((_shown - before) * stir, 0.0f);
    }
}

void WaterGauge::Measure() {
    rv::FluidSolver* s = solver.get();
    if (!s) {
        _count = 0;
        _measured = 0;
        return;
    }
    rv::FluidBoxQuery query;
    const rv::Vec3 at = transform().position();
    query.center = {at.x, at.y, 0};
    query.size = size;
    s->boxQuery(query, _hits);
    _count = static_cast<int>(_hits.size());
    const float spacing = 2.0f * s->simulation().parameters().particleRadius;
    const float area = std::abs(size.x * size.y);
    // With radius 0.05 the spacing is 0.1, so 100 particles cover 1 of a 2 by 1 box: fill 0.5.
    _measured =
        area > 0 ? std::min(_count * spacing * spacing / area, 1.0f) : (_count > 0 ? 1.0f : 0.0f);
}

void WaterGauge::Show(float fill) {
    Liquid* l = liquid.get();
    if (!l) return;
    if (FillAmount* f = l->FillAmount()) f->Set(fill, true);
    if (!_filled && fill >= tintAt) {
        _filled = true;
        if (FillColor* c = l->FillColor()) c->Set(fullTint, false);
    }
}
