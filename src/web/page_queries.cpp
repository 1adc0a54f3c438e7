// What the page (and the browser test) can ask the running game, through Module.ccall:
//
//   Module.ccall("rv_web_scene_name", "string", [], [])      -> "Level1"
//   Module.ccall("rv_web_water", "string", [], [])           -> {"particles":310,"capacity":600}
//   Module.ccall("rv_web_view", "string", [], [])            -> {"camera":"Phone Play Camera",...}
//   Module.ccall("rv_web_ui_rect", "string", ["string"], ["Mute Button"])
//       -> {"min":[x,y],"max":[x,y],"view":[w,h],"active":true}
//   Module.ccall("rv_web_sound", "string", [], [])
//       -> {"output":true,"frames":48128,"peak":0.41,"cues":3,"muted":false}
//   Module.ccall("rv_web_ground_point", "string", ["number"], [3])
//       -> {"world":[x,y,z],"screen":[x,y],"view":[w,h],"movable":true}
//   Module.ccall("rv_web_framing", "string", [], [])
//       -> {"framed":{"min":[x,y],"max":[x,y]},"level":{"min":...,"max":...},"view":[w,h],
//           "topClear":0.1}: the play view's framed rectangle and what a player must see of the
//           level (its ground points as the level put them, the goal's walls and floor, its
//           emitters), on screen
//   Module.ccall("rv_web_dam_break", "string", ["number", "number"], [10000, 1])
//       -> {"ms":4.1,"threads":4,"lost":0}: the benchmarks' dam break of that many particles
//          (at most 40,000), the median step in milliseconds over 100 steps after 60, on the
//          game's own threads (1) or on the page's thread alone (0). It takes a few seconds and
//          leaves the game as it was.
//
// Screen positions are view pixels from the bottom-left corner (the drawing buffer's, not CSS
// pixels) of the place a press grabs the point: the point on the pointer plane z = -1. Answers
// that cannot be given (no game running yet, an index out of range) are "" / "null" / -1, never a
// crash. Browser builds only.
#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "camera/camera_switch.h"
#include "ground/settings_so.h"
#include "ground/touch_control.h"
#include "levelflow/level_loader.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/director/virtual_camera.h"
#include "platform/fluid/dam_break.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_updater.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_layout.h"

namespace {

// ccall copies a returned string at once, so one buffer serves every answer.
const char* answer(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

TouchControl* touchControl() {
    rv::World* world = rv::World::currentOrNull();
    return world ? world->findFirst<TouchControl>() : nullptr;
}

}  // namespace

extern "C" {

/// The active scene's name ("" before the game runs).
EMSCRIPTEN_KEEPALIVE const char* rv_web_scene_name() {
    rv::World* world = rv::World::currentOrNull();
    return answer(world ? world->activeScene().name : std::string());
}

/// The sound: whether a device plays it, the frames the page's audio has taken from the mixer
/// and the loudest sample among them, the cues played and the mute state ("null" before the
/// game runs).
EMSCRIPTEN_KEEPALIVE const char* rv_web_sound() {
    rv::World* world = rv::World::currentOrNull();
    if (!world) return answer("null");
    rv::Audio& audio = rv::Audio::of(*world);
    nlohmann::json out;
    rv::AudioOutput* output = audio.output();
    const rv::AudioOutputStats stats = output ? output->stats() : rv::AudioOutputStats{};
    out["output"] = output != nullptr;
    out["frames"] = stats.frames;
    out["peak"] = stats.peak;
    out["cues"] = audio.cueCount();
    out["muted"] = audio.muted();
    return answer(out.dump());
}

/// Frames played so far (-1 before the game runs).
EMSCRIPTEN_KEEPALIVE int rv_web_frame_count() {
    rv::World* world = rv::World::currentOrNull();
    return world ? static_cast<int>(world->time().frameCount) : -1;
}

/// The saved count of completed levels (-1 before the game runs).
EMSCRIPTEN_KEEPALIVE int rv_web_level_count() {
    rv::World* world = rv::World::currentOrNull();
    return world ? world->store().getInt(LevelLoader::kLevelCountKey, 0) : -1;
}

/// The phone set-up flag of the game's settings as loaded (-1 before they are).
EMSCRIPTEN_KEEPALIVE int rv_web_mobile_build() {
    TouchControl* touch = touchControl();
    if (!touch || !touch->settings) return -1;
    return touch->settings->mobileBuild ? 1 : 0;
}

/// Fluid solver substeps per physics step of the level's water, as the phone set-up leaves them
/// (-1 while the level has no water yet).
EMSCRIPTEN_KEEPALIVE int rv_web_fluid_substeps() {
    rv::World* world = rv::World::currentOrNull();
    rv::FluidUpdater* updater = world ? world->findFirst<rv::FluidUpdater>() : nullptr;
    return updater ? updater->substeps : -1;
}

/// The level's water: {"particles": n, "capacity": m}, the particles its emitters have out now
/// and how many they can hold ("null" before the game runs).
EMSCRIPTEN_KEEPALIVE const char* rv_web_water() {
    rv::World* world = rv::World::currentOrNull();
    if (!world) return answer("null");
    int particles = 0, capacity = 0;
    for (rv::FluidEmitter* e : world->findAll<rv::FluidEmitter>()) {
        particles += e->activeCount();
        capacity += e->capacity();
    }
    return answer(nlohmann::json{{"particles", particles}, {"capacity", capacity}}.dump());
}

/// The live view: {"camera": name of the live virtual camera's object, "blending": true while
/// the main camera still passes from the last view to it} ("null" without a live view).
EMSCRIPTEN_KEEPALIVE const char* rv_web_view() {
    rv::World* world = rv::World::currentOrNull();
    if (!world) return answer("null");
    rv::CameraDirector& director = rv::CameraDirector::of(*world);
    rv::VirtualCamera* live = director.live();
    if (!live) return answer("null");
    return answer(
        nlohmann::json{{"camera", live->object().name()}, {"blending", director.blending()}}
            .dump());
}

/// How many ground control points the level has (0 before its ground is gathered).
EMSCRIPTEN_KEEPALIVE int rv_web_ground_point_count() {
    TouchControl* touch = touchControl();
    return touch ? static_cast<int>(touch->allSplinePoints->size()) : 0;
}

/// Ground control point `index` (every ground spline's points in order), or "null".
EMSCRIPTEN_KEEPALIVE const char* rv_web_ground_point(int index) {
    TouchControl* touch = touchControl();
    if (!touch || index < 0 || index >= static_cast<int>(touch->allSplinePoints->size()))
        return answer("null");
    const rv::Vec3 p = (*touch->allSplinePoints)[static_cast<size_t>(index)].position;
    rv::World& world = touch->world();
    const rv::Vec2 view = world.input().screenSize();
    nlohmann::json j;
    j["world"] = {p.x, p.y, p.z};
    j["view"] = {view.x, view.y};
    if (rv::Camera* camera = rv::Camera::main(world)) {
        const rv::Vec3 s = camera->worldToScreenPoint({p.x, p.y, -1.0f}, view);
        j["screen"] = {s.x, s.y};
    } else {
        j["screen"] = nullptr;
    }
    const auto& fixed = touch->immovablePointsIndexes;
    j["movable"] = std::find(fixed.begin(), fixed.end(), index) == fixed.end();
    return answer(j.dump());
}

/// The screen rectangle of the user-interface object at `path` under the "Canvas" object
/// ("Mute Button"), in view pixels from the bottom-left corner, with the view's size:
/// {"min":[x,y],"max":[x,y],"view":[w,h],"active":true}, or "null" when there is none.
EMSCRIPTEN_KEEPALIVE const char* rv_web_ui_rect(const char* path) {
    rv::World* world = rv::World::currentOrNull();
    rv::SceneObject* canvas = world ? world->find("Canvas") : nullptr;
    rv::Transform* t = canvas && path ? canvas->transform().find(path) : nullptr;
    if (!t) return answer("null");
    const rv::Vec2 view = world->input().screenSize();
    const rv::ScreenRect r = rv::screenRectOf(*t, view);
    nlohmann::json j;
    j["min"] = {r.min.x, r.min.y};
    j["max"] = {r.max.x, r.max.y};
    j["view"] = {view.x, view.y};
    j["active"] = t->object().activeInHierarchy();
    return answer(j.dump());
}

/// The play view's framing on screen now ("null" before a level runs).
EMSCRIPTEN_KEEPALIVE const char* rv_web_framing() {
    rv::World* world = rv::World::currentOrNull();
    if (!world) return answer("null");
    CameraSwitch* rig = world->findFirst<CameraSwitch>();
    rv::Camera* camera = rv::Camera::main(*world);
    TouchControl* touch = world->findFirst<TouchControl>();
    if (!rig || !camera || !touch) return answer("null");
    const rv::Vec2 view = world->input().screenSize();
    auto onScreen = [&](rv::Vec2 lo, rv::Vec2 hi) {
        const rv::Vec3 a = camera->worldToScreenPoint({lo.x, lo.y, 0}, view);
        const rv::Vec3 b = camera->worldToScreenPoint({hi.x, hi.y, 0}, view);
        return nlohmann::json{{"min", {a.x, a.y}}, {"max", {b.x, b.y}}};
    };
    rv::Vec2 lo(1e9f), hi(-1e9f);
    auto take = [&](rv::Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    // The ground as the level put it (the player may have dragged it since).
    for (int k = 0; k < static_cast<int>(touch->allSplines.size()) && k < TouchControl::kMaxSplines;
         ++k)
        for (const rv::SplineControlPoint& p : touch->OriginalPoints(k))
            take(rv::Vec2(p.position));
    if (rv::Transform* goal = touch->goal.get())
        for (rv::BoxCollider* wall : goal->object().getComponentsInChildren<rv::BoxCollider>())
            if (!wall->isTrigger && wall->transform().parent() == goal) {
                const rv::Vec2 c(wall->transform().position());
                take(c - rv::Vec2(wall->size) * 0.5f);
                take(c + rv::Vec2(wall->size) * 0.5f);
            }
    for (rv::FluidEmitter* e : world->findAll<rv::FluidEmitter>(true))
        take(rv::Vec2(e->transform().position()));
    nlohmann::json out;
    out["framed"] = onScreen(rig->playBoundsMin, rig->playBoundsMax);
    out["level"] = onScreen(lo, hi);
    out["view"] = {view.x, view.y};
    out["topClear"] = rig->frameTopClear;
    return answer(out.dump());
}

/// Times the dam break (see the top of the file); "null" with no game running.
EMSCRIPTEN_KEEPALIVE const char* rv_web_dam_break(int particles, int onWorkers) {
    rv::World* world = rv::World::currentOrNull();
    if (!world || particles < 1 || particles > 40000) return answer("null");
    rv::RangeRunner* runner = onWorkers ? world->workers() : nullptr;
    rv::fluid::DamBreak dam(particles, runner);
    nlohmann::json out;
    out["ms"] = dam.medianStepMs(60, 100);
    out["threads"] = runner ? runner->threads() : 1;
    out["lost"] = dam.lost();
    return answer(out.dump());
}

}  // extern "C"
