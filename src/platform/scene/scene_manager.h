#pragma once
// Loading scenes of the build list: by build index (single mode, replacing every loaded scene
// but the kept objects) or by name (additive), always finishing on a later frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

class World;
struct Scene;

enum class LoadMode { Single, Additive };

/// The state of one asynchronous load, polled by whoever started it.
struct LoadOperation {
    /// 0 when asked for, 0.9 once read and waiting to be switched in, 1 when switched in (or
    /// dropped).
    float progress = 0;
    /// True once the scene is switched in (or the load was refused or dropped).
    bool isDone = false;
    /// True when the load was refused (index or name not in the build list).
    bool failed = false;
    /// True when the load was dropped before it was switched in: a newer single-mode load
    /// superseded it, or a single-mode load replaced the scenes it was asked for beside.
    bool dropped = false;
};

/// Where scenes come from: the build list and a way to fill a scene with its objects.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual int count() const = 0;
    virtual std::string name(int buildIndex) const = 0;
    virtual std::string path(int buildIndex) const = 0;
    /// Reads what the scene needs before it is switched in (may be called ahead of build()).
    virtual void prepare(int /*buildIndex*/) {}
    /// Creates the scene's objects in `scene`. Problems are logged, never thrown.
    virtual void build(World& world, Scene& scene, int buildIndex) = 0;
};

class SceneManager {
  public:
    explicit SceneManager(World& world) : world_(world) {}

    void setSource(std::shared_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* source() const { return source_.get(); }

    /// Build index of the active scene (-1 for a scene made in code).
    int activeBuildIndex() const;
    /// Scenes loaded now (the kept objects' scene not counted).
    int loadedCount() const;
    /// Scenes in the build list.
    int buildCount() const;
    /// Build index of the scene with this name, or -1.
    int buildIndexOf(std::string_view name) const;

    /// Starts a load; it is switched in on a later frame. An index outside the build list is a
    /// warning and an operation that is done and failed at once. Of the single-mode loads not
    /// yet switched in, only the newest goes ahead (the older ones are dropped). A single-mode
    /// switch-in drops every load asked for before it: those belong to the scenes it replaced.
    std::shared_ptr<LoadOperation> loadAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    std::shared_ptr<LoadOperation> loadAsync(std::string_view name,
                                             LoadMode mode = LoadMode::Additive);
    /// Loads at once in single mode (start-up, tests). False when the index is not in the list.
    bool loadNow(int buildIndex);

    /// Advances the pending loads by one frame; the world calls it at the start of every frame.
    void update();
    bool loading() const { return !pending_.empty(); }

  private:
    struct Pending {
        int buildIndex;
        LoadMode mode;
        std::shared_ptr<LoadOperation> op;
        int stage = 0;
        long ticket = 0;  // order of asking
    };
    std::shared_ptr<LoadOperation> refused(const std::string& what);
    bool stale(const Pending& p) const;
    void switchIn(int buildIndex, LoadMode mode);

    World& world_;
    std::shared_ptr<SceneSource> source_;
    std::vector<Pending> pending_;
    long nextTicket_ = 1;
    long newestSingle_ = 0;   // ticket of the newest single-mode request
    long replacedBelow_ = 0;  // loads asked for before the latest single-mode switch-in
};

}  // namespace rv
