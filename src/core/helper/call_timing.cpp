/*
 * Both overloads wrap the action in the same waiting coroutine and start it on a scheduler. One
 * uses the scheduler of the object's world and ties the routine to that object, the other uses the
 * current world's and gives the routine a tag.
 */
#include "core/helper/call_timing.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Tavo::Core::Helper {

namespace {
// The action is taken by value so that it lives in the coroutine's own frame; a reference would
// dangle once DelayInvoke has returned.
rv::Routine waitThenRun(std::function<void()> action, float delay) {
    co_await rv::waitSeconds(delay);
    if (action) action();
}

rv::Segment segmentFor(bool timeScaleDependent) {
    return timeScaleDependent ? rv::Segment::Frame : rv::Segment::Slow;
}
}  // namespace

void CallTiming::DelayInvoke(std::function<void()> action, float delay, rv::SceneObject* obj,
                             bool timeScaleDependent) {
    // No object at all counts as one that is gone: the call never runs.
    if (!obj) return;
    rv::RoutineOptions options;
    options.segment = segmentFor(timeScaleDependent);
    options.tiedTo.reset(obj);
    obj->world().scheduler().start(waitThenRun(std::move(action), delay), std::move(options));
}

void CallTiming::DelayInvoke(std::function<void()> action, float delay, const std::string& tag,
                             bool timeScaleDependent) {
    rv::RoutineOptions options;
    options.segment = segmentFor(timeScaleDependent);
    options.tag = tag;
    rv::World::current().scheduler().start(waitThenRun(std::move(action), delay),
                                           std::move(options));
}

}  // namespace Tavo::Core::Helper
