#include "goal/lost_pour.h"

#include <algorithm>
#include <cmath>

#include "goal/goal_end_trigger.h"
#include "goal/goal_score.h"
#include "levelflow/ui_manager.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

void LostPour::onFirstFrame() {
    _goal.reset(transform().root()->object().getComponent<GoalScore>());
    _end.reset(transform().root()->object().getComponentInChildren<GoalEndTrigger>());
    for (rv::FluidSolver* solver : world().findAll<rv::FluidSolver>())
        _solvers.emplace_back(solver);
}

bool LostPour::PourIsOver(bool& gone) {
    gone = false;
    const GoalScore* goal = _goal.get();
    const GoalEndTrigger* end = _end.get();
    rv::World& w = world();
    bool pouring = !goal || !end || goal->movingGround() || end->counting() || end->ended();
    // Poured out for good: switched on and stopped (a nozzle still switched off waits for its
    // bubble, and one that keeps pouring into a drain is not done).
    for (const auto& solver : _solvers)
        if (solver)
            for (const rv::FluidEmitter* e : solver->emitters())
                pouring = pouring || !e->emitting || e->speed > 0;
    if (pouring) {
        _atRest = 0.0f;
        _meanSpeed = restSpeed * 4.0f;
        return false;
    }
    float speed = 0;
    int count = 0;
    for (const auto& ref : _solvers) {
        const rv::FluidSolver* solver = ref.get();
        if (!solver) continue;
        const auto v = solver->velocities();
        for (int i : solver->activeParticles()) {
            if (i < 0 || i >= static_cast<int>(v.size())) continue;
            const float s = std::sqrt(v[i].x * v[i].x + v[i].y * v[i].y);
            if (std::isfinite(s)) speed += s;
            ++count;
        }
    }
    gone = count == 0;
    // The water's mean speed, smoothed over about a second: water at rest still shimmers.
    const float mean = gone ? 0.0f : speed / static_cast<float>(count);
    const float dt = w.time().deltaTime;
    _meanSpeed += (mean - _meanSpeed) * std::min(1.0f, dt);
    const bool still = gone || _meanSpeed < restSpeed;
    _atRest = still ? _atRest + dt : 0.0f;
    const float enough = wait > 0 ? wait : end->timeBeforeEnd;
    return end->SecondsSinceWater() >= enough && (gone || _atRest >= restTime);
}

void LostPour::Show(bool lost, bool gone) {
    if (lost == _showing) return;
    _showing = lost;
    if (UIManager* ui = UIManager::Instance()) ui->ShowLostPour(lost, gone);
}

void LostPour::onFrame() {
    // A press may lead the water on after all: the offer goes away and the watch starts over.
    if (world().input().pointerDown() || (_end && _end->SecondsSinceWater() <= 0.0f)) {
        Show(false);
        _atRest = 0.0f;
        return;
    }
    bool gone = false;
    if (PourIsOver(gone) && !_showing) Show(true, gone);
    if (_showing && _goal && _goal->movingGround()) Show(false);
}
