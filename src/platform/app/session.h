#pragma once
// A game session: a world with its store, its asset folder and its build list, started at a
// build index. Every front end (window, headless, browser) runs one.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/live_reload.h"
#include "platform/app/options.h"
#include "platform/assets/build_list.h"
#include "platform/scene/world.h"
#include "platform/workers/worker_pool.h"

namespace rv {

class SaveNotice;
struct InputEvent;

/// What a front end hands the player's pointer and key events to before the game sees them (the
/// game's edit mode, say).
class EventTaker {
  public:
    virtual ~EventTaker() = default;
    /// True when it takes the event: then neither the game nor a recording sees it.
    virtual bool take(const InputEvent& event) = 0;
    /// Called between frames, before each step: where work that replaces scenes belongs.
    virtual void beforeFrame() {}
};

class Session {
  public:
    /// Sets everything up and loads the start scene; false with `error` on bad set-up (no
    /// asset folder, an unreadable build list, a start index outside it).
    bool start(const Options& options, std::string& error);
    World& world() { return *world_; }
    /// One frame of `seconds`.
    void step(float seconds) {
        liveReload_->updatePanel();
        world_->step(seconds);
    }
    /// Reading the level's files again when they change (the window polls it).
    LiveReload& liveReload() { return *liveReload_; }

    /// Who sees the window's events first (nullptr: the game alone).
    EventTaker* eventTaker() const { return eventTaker_; }
    void setEventTaker(EventTaker* taker) { eventTaker_ = taker; }
    /// Called at the end of every session's successful start (the program adds the game's
    /// tools to the front ends this way; the platform knows nothing of them).
    static void setStartHook(std::function<void(Session&, const Options&)> hook);

    /// What the player is told on screen when progress cannot be kept.
    const SaveNotice* saveNotice() const { return notice_; }

    /// The threads the world's loops run on (options.threads resolved: one a core for 0).
    const WorkerPool& workers() const { return *workers_; }

    /// The asset folder to use: --assets, $RIVULET_ASSETS, next to the program, or the source tree.
    static std::string findAssetFolder(const std::string& requested);

  private:
    bool startScene(const Options& options, std::string& error);

    // Made before the world and gone after it: the world's fluid runs its loops on it.
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<World> world_;
    SaveNotice* notice_ = nullptr;
    std::unique_ptr<LiveReload> liveReload_;
    EventTaker* eventTaker_ = nullptr;
};

/// Runs the headless front end for options.frames frames; returns the exit code.
int runHeadless(const Options& options);

}  // namespace rv
