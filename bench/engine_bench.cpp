// The engine's everyday costs: a frame over many components, copying a template tree, and
// measuring a spline.
#include <benchmark/benchmark.h>

#include "platform/base/log.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/spline/spline.h"

namespace {

// Times three engine workloads, each on a world built before its timing loop so that the set-up is
// not counted. Spinner loads the first two: both of its callbacks write the transform, so no
// object stays unchanged while time advances.
struct Spinner : rv::Component {
    float angle = 0;
    void onFrame() override {
        angle += 90.0f * world().time().deltaTime;
        transform().setLocalEulerAngles({0, 0, angle});
    }
    void onPhysicsStep() override {
        transform().setLocalPosition(transform().localPosition() + rv::Vec3(0, 0.001f, 0));
    }
};

void BM_FrameOverComponents(benchmark::State& state) {
    rv::Log::setEcho(false);
    rv::World world;
    rv::SceneObject& root = world.createObject("Root");
    for (int i = 0; i < state.range(0); ++i) {
        rv::SceneObject& o = world.createObject("Spinner");
        o.transform().setParent(&root.transform());
        o.addComponent<Spinner>();
    }
    world.step(1.0f / 60.0f);
    for (auto _ : state)
        world.step(1.0f / 60.0f);
    // Counts one item per spinner per step: 50 iterations over 1000 spinners give 50,000 items, so
    // rates compare across the sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOverComponents)->Arg(100)->Arg(1000)->Arg(10000);

void BM_CopyTree(benchmark::State& state) {
    rv::Log::setEcho(false);
    // The library may call this function several times in one process, so this registration can
    // repeat on the same global registry.
    rv::TypeRegistry::global().component<Spinner>("BenchSpinner").field("angle", &Spinner::angle);
    rv::World world;
    rv::SceneObject& original = world.createObject("Original");
    for (int i = 0; i < 20; ++i) {
        rv::SceneObject& c = world.createObject("Part");
        c.transform().setParent(&original.transform());
        c.addComponent<Spinner>();
    }
    for (auto _ : state) {
        rv::SceneObject& copy = world.instantiate(original, {1, 0, 0}, rv::Quat(1, 0, 0, 0));
        world.destroy(copy);
        // Inside the timed loop, so each iteration pays for copying 21 objects, destroying them
        // and this zero-length step.
        world.step(0);
    }
}
BENCHMARK(BM_CopyTree);

void BM_SplineLength(benchmark::State& state) {
    rv::Log::setEcho(false);
    rv::World world;
    rv::Spline& spline = world.createObject("Ground").addComponent<rv::Spline>();
    std::vector<rv::SplineControlPoint> points(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < points.size(); ++i) {
        const float x = -static_cast<float>(i);
        points[i].position = {x, (i % 2) ? 0.5f : 0.0f, 0};
        // Handles are positions, not offsets: point 1 at x = -1 gets -0.7 here and -1.3 below,
        // towards point 2.
        points[i].tangent = points[i].position + rv::Vec3(0.3f, 0, 0);
        points[i].tangent2 = points[i].position - rv::Vec3(0.3f, 0, 0);
        points[i].normal = {0, 1, 0};
    }
    float y = 0;
    for (auto _ : state) {
        // Changes the curve every iteration, so no length from an earlier pass fits. Needs at
        // least two points.
        points[1].position.y = (y += 0.001f);
        spline.setPoints(points);
        benchmark::DoNotOptimize(spline.length());
    }
}
BENCHMARK(BM_SplineLength)->Arg(5)->Arg(10);

}  // namespace
