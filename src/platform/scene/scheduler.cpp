/*
 * Steps coroutines in two segments, Frame on the game clock and Slow on the real clock. Starting a
 * routine runs it to its first wait at once; that wait becomes a due pass, clock time and frame,
 * and a later pass resumes the routine when all three are reached. Killing only marks an entry
 * dead; the end of a pass of either segment erases it.
 */
#include "platform/scene/scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace rv {

namespace {
int segmentSlot(Segment s) {
    return s == Segment::Frame ? 0 : 1;
}

// Checked just before a step. False ends the routine for good, so deactivating the tied object or
// a parent stops it rather than pausing it.
bool tieHolds(const RoutineOptions& o) {
    if (o.tiedTo.token()) {  // a tie was given
        SceneObject* obj = o.tiedTo.get();
        if (!obj || obj->destroyPending() || !obj->activeInHierarchy()) return false;
    }
    if (o.owner.token() && !o.owner.get()) return false;
    return true;
}
}  // namespace

double Scheduler::clock(Segment segment) const {
    return segment == Segment::Frame ? gameClock_ : realClock_;
}

void Scheduler::setClocks(double gameTime, double realTime, long frame) {
    gameClock_ = gameTime;
    realClock_ = realTime;
    frame_ = frame;
}

void Scheduler::arm(Entry& e, Segment segment) {
    const RoutineWait& w = e.routine.wait();
    const uint64_t pass = passes_[segmentSlot(segment)];
    e.dueFrame = e.options.laterFrameOnly ? frame_ + 1 : 0;
    if (w.kind == RoutineWait::Kind::Seconds) {
        const double s = std::isnan(w.seconds) ? 0.0 : static_cast<double>(w.seconds);
        e.dueClock = clock(segment) + s;
        e.duePass = pass + 1;
    } else {
        // A routine suspended in pass 10 by waitFrames(3) is due in pass 13; with laterFrameOnly
        // in frame 100, it also waits for frame 103.
        const int frames = std::max(1, w.frames);
        // Far below any real clock value, so the clock test never holds back a frame wait.
        e.dueClock = -1e300;
        e.duePass = pass + static_cast<uint64_t>(frames);
        if (e.options.laterFrameOnly) e.dueFrame = frame_ + frames;
    }
}

// Steps a routine once; false when it has ended (finished, refused by its tie, or failed).
bool Scheduler::stepEntry(Entry& e, Segment segment) {
    if (!tieHolds(e.options)) return false;
    try {
        if (!e.routine.resume()) return false;
    } catch (const std::exception& ex) {
        Log::warning(std::string("A routine failed and was stopped: ") + ex.what());
        return false;
    } catch (...) {
        Log::warning("A routine failed and was stopped");
        return false;
    }
    arm(e, segment);
    return true;
}

RoutineHandle Scheduler::start(Routine routine, RoutineOptions options) {
    if (!routine.valid()) return {};
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->routine = std::move(routine);
    e->options = std::move(options);
    e->ownerKey = e->options.owner.raw();
    Entry& ref = *e;
    // Listed before its first step, so that a kill from inside that step finds it.
    entries_.push_back(std::move(e));
    if (!stepEntry(ref, ref.options.segment) || ref.dead) {
        // Marked, not erased, because a step inside runSegment may call start, and that loop
        // relies on its indexes staying put.
        ref.dead = true;
        return {};
    }
    return RoutineHandle{ref.id};
}

// The empty tag matches nothing, and entries already dead are not counted again.
int Scheduler::killTag(const std::string& tag) {
    int n = 0;
    for (auto& e : entries_)
        if (!e->dead && !tag.empty() && e->options.tag == tag) {
            e->dead = true;
            ++n;
        }
    return n;
}

void Scheduler::kill(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->dead = true;
}

void Scheduler::killOwned(const Component* owner) {
    if (!owner) return;
    for (auto& e : entries_)
        if (e->ownerKey == owner) e->dead = true;
}

bool Scheduler::isRunning(RoutineHandle handle) const {
    for (const auto& e : entries_)
        if (e->id == handle.id) return !e->dead;
    return false;
}

int Scheduler::runningCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void Scheduler::runSegment(Segment segment) {
    const int slot = segmentSlot(segment);
    const uint64_t pass = ++passes_[slot];
    const double now = clock(segment);
    // Routines started during the pass are appended and wait for a later pass.
    const size_t count = entries_.size();
    running_ = true;
    for (size_t i = 0; i < count; ++i) {
        // A step may start routines and reallocate entries_; this reference stays good because
        // each Entry is its own heap object.
        Entry& e = *entries_[i];
        if (e.dead || e.options.segment != segment) continue;
        if (pass < e.duePass || now < e.dueClock || frame_ < e.dueFrame) continue;
        if (!stepEntry(e, segment)) e.dead = true;
    }
    running_ = false;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
        entries_.end());
}

void Scheduler::runFrameSegment() {
    runSegment(Segment::Frame);
}

void Scheduler::runSlowSegmentIfDue() {
    if (realClock_ - lastSlowVisit_ <= slowInterval) return;
    // Set to the current time, not advanced by one interval, so a long stall yields one slow pass
    // instead of several.
    lastSlowVisit_ = realClock_;
    runSegment(Segment::Slow);
}

void Scheduler::clear() {
    entries_.clear();
}

}  // namespace rv
