#include "platform/scene/scene_manager.h"

#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace rv {

int SceneManager::activeBuildIndex() const {
    return world_.activeScene().buildIndex;
}
int SceneManager::loadedCount() const {
    return static_cast<int>(world_.loadedScenes().size());
}
int SceneManager::buildCount() const {
    return source_ ? source_->count() : 0;
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (int i = 0; i < buildCount(); ++i)
        if (source_->name(i) == name) return i;
    return -1;
}

std::shared_ptr<LoadOperation> SceneManager::refused(const std::string& what) {
    Log::warning(what);
    auto op = std::make_shared<LoadOperation>();
    op->failed = true;
    op->isDone = true;
    return op;
}

std::shared_ptr<LoadOperation> SceneManager::loadAsync(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= buildCount()) {
        return refused("Cannot load scene: build index " + std::to_string(buildIndex) +
                       " is outside the build list (0 to " + std::to_string(buildCount() - 1) +
                       ")");
    }
    auto op = std::make_shared<LoadOperation>();
    const long ticket = nextTicket_++;
    if (mode == LoadMode::Single) newestSingle_ = ticket;
    pending_.push_back({buildIndex, mode, op, 0, ticket});
    return op;
}

bool SceneManager::stale(const Pending& p) const {
    // An older single-mode request would be replaced by the newest within a frame or two, after
    // its scene had started (and reported its start) for nothing.
    if (p.mode == LoadMode::Single && p.ticket != newestSingle_) return true;
    // A load asked for before a single-mode switch-in belongs to the scenes that it replaced.
    return p.ticket < replacedBelow_;
}

std::shared_ptr<LoadOperation> SceneManager::loadAsync(std::string_view name, LoadMode mode) {
    const int index = buildIndexOf(name);
    if (index < 0)
        return refused("Cannot load scene: no scene named \"" + std::string(name) +
                       "\" in the build list");
    return loadAsync(index, mode);
}

bool SceneManager::loadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= buildCount()) {
        refused("Cannot load scene: build index " + std::to_string(buildIndex) +
                " is outside the build list (0 to " + std::to_string(buildCount() - 1) + ")");
        return false;
    }
    source_->prepare(buildIndex);
    switchIn(buildIndex, LoadMode::Single);
    return true;
}

void SceneManager::update() {
    // Work on a copy: switching a scene in runs its components' creation, which may ask for
    // more loads.
    std::vector<Pending> work;
    work.swap(pending_);
    for (Pending& p : work) {
        if (stale(p)) {
            p.op->dropped = true;
            p.op->isDone = true;
            p.op->progress = 1.0f;  // nothing left to wait for
            continue;
        }
        if (p.stage == 0) {
            source_->prepare(p.buildIndex);
            p.op->progress = 0.9f;
            p.stage = 1;
            pending_.push_back(p);
        } else {
            switchIn(p.buildIndex, p.mode);
            p.op->progress = 1.0f;
            p.op->isDone = true;
        }
    }
}

void SceneManager::switchIn(int buildIndex, LoadMode mode) {
    if (mode == LoadMode::Single) {
        // Loads asked for from here on are the fresh scene's own.
        replacedBelow_ = nextTicket_;
        // Copy the list: unloading shrinks it.
        std::vector<Scene*> old;
        for (const auto& s : world_.loadedScenes())
            old.push_back(s.get());
        Scene& fresh =
            world_.addScene(source_->name(buildIndex), source_->path(buildIndex), buildIndex);
        world_.setActiveScene(fresh);
        for (Scene* s : old)
            world_.unloadScene(*s);
        world_.beginBatch();
        source_->build(world_, fresh, buildIndex);
        world_.endBatch();
        Log::info("Scene \"" + fresh.name + "\" loaded (build index " + std::to_string(buildIndex) +
                  ")");
    } else {
        Scene& added =
            world_.addScene(source_->name(buildIndex), source_->path(buildIndex), buildIndex);
        world_.beginBatch();
        source_->build(world_, added, buildIndex);
        world_.endBatch();
        Log::info("Scene \"" + added.name + "\" added beside the active scene (build index " +
                  std::to_string(buildIndex) + ")");
    }
}

}  // namespace rv
