// Plays shipped levels headless the way a player would: a fresh save, the recorded solution or
// input of a test, on desktop or on an upright phone with the phone set-up, and what came of it.
#include "levels/level_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <functional>

#include "camera/camera_switch.h"
#include "game/game_types.h"
#include "goal/fluid_setup.h"
#include "goal/glass_faces.h"
#include "goal/goal_end_trigger.h"
#include "goal/goal_score.h"
#include "ground/spline_collider.h"
#include "ground/spline_icons.h"
#include "ground/spline_lines.h"
#include "ground/touch_control.h"
#include "levelflow/hand_ui.h"
#include "levelflow/level_complete_ui.h"
#include "platform/app/input_script.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/director/virtual_camera.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "props/bubble.h"
#include "support/build_list.h"
#include "support/shipped_level.h"

namespace level_test {

// Keeps just the scenes whose path starts with "Scenes/Level", so menus or other scenes in the
// list are skipped. Dropping the first 7 characters removes "Scenes/": "Scenes/Level1" becomes
// "Level1", the form the other functions here take.
std::vector<std::string> shippedLevels() {
    std::vector<std::string> names;
    for (const std::string& path : rv::test::shippedScenes())
        if (path.rfind("Scenes/Level", 0) == 0) names.push_back(path.substr(7));
    return names;
}

// The score a level's recorded solution reaches, from its "# score N" line (-1 when it has none).
std::string solutionPath(const std::string& level, bool phone) {
    // For "Level1" this ends in "/levels/Level1.txt" on desktop and "/levels/phone/Level1.txt" on
    // a phone. Nothing checks here that the file exists.
    return std::string(RIVULET_TEST_FIXTURES) + "/levels/" + (phone ? "phone/" : "") + level +
           ".txt";
}

int expectedScore(const std::string& level, bool phone) {
    std::ifstream in(solutionPath(level, phone));
    std::string line;
    // The first matching line wins. The prefix is 8 characters long, so "# score 3" is read from
    // the "3" on. A file that can't be opened gives no lines and ends in the same -1 as one
    // without a score.
    while (std::getline(in, line))
        if (line.rfind("# score ", 0) == 0) return std::atoi(line.c_str() + 8);
    return -1;
}

int buildIndexOf(const std::string& level) {
    return rv::test::shippedBuildIndex("Scenes/" + level);
}

bool inView(rv::World& world, rv::Vec3 p) {
    rv::Camera* camera = rv::Camera::main(world);
    if (!camera) return false;
    const rv::Vec2 size = world.input().screenSize();
    const rv::Vec3 s = camera->worldToScreenPoint(p, size);
    // A point behind the camera can still project to coordinates inside the screen, so the depth
    // has to be positive as well. Points exactly on an edge count as in view.
    return s.z > 0 && s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y;
}

// Each visible point adds 1 to its counter, since a true bool converts to 1. The counters are
// added to and not reset, so calling this twice on one Outcome would count everything double.
void countGroundInView(rv::World& world, Outcome& out) {
    for (TouchControl* touch : world.findAll<TouchControl>())
        for (rv::Spline* spline : touch->allSplines)
            for (int i = 0; i < spline->pointCount(); ++i)
                out.groundPointsInView += inView(world, spline->getPointPosition(i));
    for (Ground::SplineCollider* chain : world.findAll<Ground::SplineCollider>())
        for (int i = 0; i < chain->ColliderCount(); ++i)
            if (rv::Rigidbody* link = chain->Collider(i))
                out.colliderLinksInView += inView(world, link->transform().position());
    for (SplineLines* lines : world.findAll<SplineLines>())
        if (rv::LineRenderer* line =
                lines->transform().object().getComponentInChildren<rv::LineRenderer>())
            for (rv::Vec3 p : line->positions)
                out.guideLineInView += inView(world, p);
}

// When any part of the meter is missing, nothing is written and the fields keep their defaults of
// zero and false. The child count is checked first because the arrow is read as the meter's child
// 0.
void recordEndState(rv::World& world, Outcome& out) {
    GoalScore* goal = world.findFirst<GoalScore>();
    if (!goal || !goal->meter || !goal->bucket || goal->meter->childCount() == 0) return;
    out.meterX = goal->meter->localPosition().x;
    out.arrowY = goal->meter->child(0)->localPosition().y;
    out.bucketY = goal->bucket->localPosition().y;
    // Both confetti effects must have live particles at this moment; one alone does not count.
    out.confetti = goal->confetti0 && goal->confetti0->aliveCount() > 0 && goal->confetti1 &&
                   goal->confetti1->aliveCount() > 0;
}

// Headless options that start `level` with a fresh save in `data`, on desktop or with the
// phone set-up (an upright phone screen).
rv::Options levelOptions(const std::string& level, bool phone, const std::filesystem::path& data) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    // The log is shared by the whole process, so it is emptied before a session starts. Otherwise
    // playInput would report an earlier run's warnings as this level's problems.
    rv::Log::clear();
    return rv::test::shippedLevelOptions("Scenes/" + level, data, phone);
}

Outcome play(const std::string& level, bool withSolution, float seconds, bool phone,
             const FrameHook& hook) {
    return playInput(level, withSolution ? solutionPath(level, phone) : "", seconds, phone, hook);
}

Outcome playInput(const std::string& level, const std::string& inputFile, float seconds, bool phone,
                  const FrameHook& hook, int threads) {
    // One folder a process: the level tests run side by side, several of them on one level.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() /
        ("rivulet-level-test-" + level + "-" + std::to_string(::getpid()));
    rv::Options options = levelOptions(level, phone, data);
    options.threads = threads;
    std::optional<rv::InputScript> script;
    if (!inputFile.empty()) {
        std::string error;
        script = rv::InputScript::load(inputFile, error);
        // A script that fails to load fails the test but does not stop the run: the level then
        // plays without input. ASSERT_TRUE can't be used here because the function returns a
        // value.
        EXPECT_TRUE(script) << error;
    }
    rv::Session session;
    std::string error;
    Outcome out;
    if (!session.start(options, error)) {
        ADD_FAILURE() << error;
        return out;
    }
    rv::World& world = session.world();
    // Time is counted in fixed steps of 1/60 s, so 45 seconds is 2700 frames whatever the real
    // speed of the machine.
    const long frames = static_cast<long>(seconds * 60);
    // The meter's marks, each with the scale it was made with.
    std::vector<std::pair<rv::Transform*, rv::Vec3>> marks;
    GlassFaces* glass = nullptr;
    rv::Vec3 glassScale{0, 0, 0};
    rv::FluidSolver* water = nullptr;
    for (long f = 1; f <= frames; ++f) {
        // Input goes in first, then the hook, then the step. The hook therefore sees the world as
        // the previous step left it, and can still change this frame's input before it is used.
        if (script) script->apply(f, world.input());
        if (hook) hook(world, f);
        session.step(1.0f / 60.0f);
        // The resting scales are taken once, after the first step, and the swell at the end is
        // measured against them.
        if (f == 1)
            if (GoalScore* goal = world.findFirst<GoalScore>())
                if (rv::Transform* row = goal->transform().find("Meter/Marks"))
                    for (int i = 0; i < row->childCount(); ++i)
                        marks.emplace_back(row->child(i), row->child(i)->localScale());
        // The glass is looked up on the first frame only. In a level without one the pointer stays
        // null and all the glass figures stay 0.
        if (f == 1 && (glass = world.findFirst<GlassFaces>())) {
            glassScale = glass->transform().localScale();
            out.glassPush = glm::length(glass->punchForce);
        }
        // The most water the level held at once: water that later drains away was still made.
        if (!water) water = world.findFirst<rv::FluidSolver>();
        // A running maximum: counts of 200, 300 and then 120 leave 300.
        if (water) out.particles = std::max(out.particles, water->activeCount());
        if (glass)
            out.glassFurthest = std::max(out.glassFurthest,
                                         glm::length(glass->transform().localScale() - glassScale));
        LevelCompleteUI* screen = world.findFirst<LevelCompleteUI>(true);
        if (screen && screen->shown()) {
            out.screen = true;
            // Frames count from 1, so a screenFrame of 0 means the screen never opened.
            out.screenFrame = f;
            // The view and the end state are recorded in the very frame the screen opens, before a
            // further step can move anything.
            countGroundInView(world, out);
            recordEndState(world, out);
            break;
        }
    }
    for (const auto& [mark, scale] : marks)
        out.markSwell = std::max(out.markSwell, glm::length(mark->localScale() - scale));
    // This is the offset left at the end, while glassFurthest keeps the peak: a glass that swelled
    // and settled back has a large peak and a value near 0 here.
    if (glass) out.glassSwell = glm::length(glass->transform().localScale() - glassScale);
    if (GoalScore* score = world.findFirst<GoalScore>()) out.score = score->score;
    if (GoalEndTrigger* end = world.findFirst<GoalEndTrigger>()) out.ended = end->ended();
    for (const auto& line : rv::Log::lines())
        if (line.level != rv::LogLevel::Info) out.problems += line.text + "\n";
    std::filesystem::remove_all(data);
    return out;
}

GroundProbe probeGround(rv::World& world) {
    GroundProbe probe;
    TouchControl* touch = world.findFirst<TouchControl>();
    rv::Camera* camera = rv::Camera::main(world);
    if (!touch || !camera) return probe;
    // The pinned indexes run on across all splines, so this counter is not reset between them.
    // With splines of 4 and 3 points, point 1 of the second has index 5.
    int global = 0;
    for (rv::Spline* spline : touch->allSplines)
        for (int i = 0; i < spline->pointCount(); ++i, ++global) {
            const rv::Vec3 p = spline->getPointPosition(i);
            probe.points.push_back(p);
            const auto& pinned = touch->immovablePointsIndexes;
            // The negative x marks that no point has been chosen yet. Once one lands at x of 0 or
            // more, later points are only added to the list; if every point is pinned, the screen
            // position stays at -1, -1, which callers can test for.
            if (probe.screen.x < 0 &&
                std::find(pinned.begin(), pinned.end(), global) == pinned.end()) {
                const rv::Vec3 s = camera->worldToScreenPoint(p, world.input().screenSize());
                probe.screen = {s.x, s.y};
            }
        }
    return probe;
}

bool anyHandleGrown(rv::World& world) {
    SplineIcons* icons = world.findFirst<SplineIcons>();
    if (!icons) return false;
    // The length of the difference is compared, so a handle that shrank counts as well as one that
    // grew. The 0.001 tolerance absorbs rounding.
    for (int i = 0; i < icons->transform().childCount(); ++i)
        if (glm::length(icons->transform().child(i)->localScale() - icons->OrigSize()) > 1e-3f)
            return true;
    return false;
}

}  // namespace level_test
