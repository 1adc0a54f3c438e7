#pragma once
// The frame scheduler: routines run in segments of the frame, under tags, tied to scene objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/scene/routine.h"

namespace rv {

class SceneObject;
class Component;

/// Where in the frame a routine is stepped, and by which clock its waits are measured.
enum class Segment {
    /// Every frame, after the every-frame calls; clock: game time (follows the time scale).
    Frame,
    /// At most every slowInterval of real time; clock: real time since start.
    Slow,
};

struct RoutineOptions {
    Segment segment = Segment::Frame;
    /// Routines can be killed together by tag ("" for none).
    std::string tag;
    /// Before every step, the routine ends unless this object still exists and is active in the
    /// hierarchy (unset: no tie).
    Ref<SceneObject> tiedTo;
    /// The routine ends when this component is destroyed or stops routines (unset: none).
    Ref<Component> owner;
    /// Waits always end in a later frame than the one they began in (routines of components:
    /// a zero wait resumes next frame, never within the frame of the request).
    bool laterFrameOnly = false;
};

class Scheduler {
  public:
    /// Seconds of real time between visits of the slow segment (1/7 s by default).
    float slowInterval = 1.0f / 7.0f;

    /// Starts a routine; its first step runs inside this call. Returns an empty handle when the
    /// routine ended within that first step (or was refused by its tie).
    RoutineHandle start(Routine routine, RoutineOptions options = {});
    /// Ends every routine of the tag; returns how many.
    int killTag(const std::string& tag);
    void kill(RoutineHandle handle);
    /// Ends every routine owned by the component.
    void killOwned(const Component* owner);
    bool isRunning(RoutineHandle handle) const;
    int runningCount() const;

    /// The segment's clock.
    double clock(Segment segment) const;

    // Driven by the world.
    void setClocks(double gameTime, double realTime, long frame);
    void runFrameSegment();
    /// Runs the slow segment if the slow interval has passed since its last visit.
    void runSlowSegmentIfDue();
    void clear();

  private:
    struct Entry {
        uint64_t id = 0;
        Routine routine;
        RoutineOptions options;
        const Component* ownerKey = nullptr;
        double dueClock = 0;
        uint64_t duePass = 0;
        long dueFrame = 0;
        bool dead = false;
    };
    bool stepEntry(Entry& e, Segment segment);
    void arm(Entry& e, Segment segment);
    void runSegment(Segment segment);

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    double gameClock_ = 0;
    double realClock_ = 0;
    double lastSlowVisit_ = 0;
    long frame_ = 0;
    uint64_t passes_[2] = {0, 0};
    bool running_ = false;
};

}  // namespace rv
