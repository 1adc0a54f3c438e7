#pragma once
// A game session: a world with its store, its asset folder and its build list, started at a
// build index. Every front end (window, headless, browser) runs one.
#include <memory>
#include <string>

#include "platform/app/live_reload.h"
#include "platform/app/options.h"
#include "platform/assets/build_list.h"
#include "platform/scene/world.h"
#include "platform/workers/worker_pool.h"

namespace rv {

class SaveNotice;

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

    /// What the player is told on screen when progress cannot be kept.
    const SaveNotice* saveNotice() const { return notice_; }

    /// The threads the world's loops run on (options.threads resolved: one a core for 0).
    const WorkerPool& workers() const { return *workers_; }

    /// The asset folder to use: --assets, $RIVULET_ASSETS, next to the program, or the source tree.
    static std::string findAssetFolder(const std::string& requested);

  private:
    // Made before the world and gone after it: the world's fluid runs its loops on it.
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<World> world_;
    SaveNotice* notice_ = nullptr;
    std::unique_ptr<LiveReload> liveReload_;
};

/// Runs the headless front end for options.frames frames; returns the exit code.
int runHeadless(const Options& options);

}  // namespace rv
