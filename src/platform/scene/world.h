#pragma once
// The world: every scene object of the run, the frame and its fixed moments, and the engine's
// services (time, scheduler, scenes, input, storage and whatever a platform kind adds).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scheduler.h"
#include "platform/scene/time.h"
#include "platform/workers/range_runner.h"

namespace rv {

class Input;
class SceneManager;
class KeyValueStore;

/// One loaded scene. The kept scene (objects that survive single-mode loads) is never counted.
struct Scene {
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool kept = false;
    uint64_t handle = 0;
};

/// A service is any engine part that the world owns and may call in the frame (the tween engine,
/// the physics world, the fluid solver...). Override the phases it takes part in.
class Service {
  public:
    virtual ~Service() = default;
    /// After the components' physics steps, once per fixed step.
    virtual void physicsStep(float /*dt*/) {}
    /// After the every-frame calls, the due calls and the routines.
    virtual void lateFrame(float /*dt*/) {}
    /// Before a scene's objects are destroyed by a single-mode load or at the world's end.
    virtual void sceneUnloading(Scene& /*scene*/) {}
};

struct WorldConfig {
    float fixedDeltaTime = 0.02f;
    uint64_t seed = 0x5EED;
    /// The worker threads that engine parts may spread their loops over (the fluid's); nullptr
    /// runs them on the frame's thread. Owned by whoever made the world, and outlives it.
    RangeRunner* workers = nullptr;
};

class World {
  public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world that game code reaches through class-wide calls: the most recently made one that
    /// is still alive.
    static World& current();
    static World* currentOrNull();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    /// See WorldConfig::workers.
    RangeRunner* workers() const { return workers_; }
    Input& input() { return *input_; }
    SceneManager& scenes() { return *scenes_; }
    /// The persistent key-value store (memory only until a front end sets a file-backed one).
    KeyValueStore& store() { return *store_; }
    void setStore(std::unique_ptr<KeyValueStore> store);

    /// The service of type S, made (with a World& argument) on first use.
    template <class S>
    S& service() {
        auto it = services_.find(std::type_index(typeid(S)));
        if (it != services_.end()) return static_cast<S&>(*it->second);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        serviceOrder_.push_back(s.get());
        services_.emplace(std::type_index(typeid(S)), std::move(s));
        return ref;
    }
    template <class S>
    S* findService() {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // Scenes held by the world.
    Scene& activeScene() { return *activeScene_; }
    void setActiveScene(Scene& scene) { activeScene_ = &scene; }
    Scene& keptScene() { return *keptScene_; }
    /// The loaded scenes (the kept scene excluded), in loading order.
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_list_; }
    Scene& addScene(std::string name, std::string path, int buildIndex);
    /// Destroys every object of the scene at once (with their onDisable and onDestroy) and drops
    /// it.
    void unloadScene(Scene& scene);

    // Objects.
    /// A new, empty, active object at the top level of `scene` (the active scene by default).
    SceneObject& createObject(std::string name, Scene* scene = nullptr);
    /// The same with a user-interface (rectangle) transform.
    SceneObject& createUIObject(std::string name, Scene* scene = nullptr);
    /// A copy of `original` and its subtree with all components and their authored fields;
    /// references inside the copied subtree point into the copy.
    SceneObject& instantiate(SceneObject& original, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    /// A copy as a child of `parent`, keeping the original's local pose.
    SceneObject& instantiate(SceneObject& original, Transform* parent);
    /// Marks the object and its subtree for destruction at the end of the frame.
    void destroy(SceneObject& object);
    /// Removes one component at the end of the frame.
    void destroy(Component& component);
    /// Moves a top-level object (and with it its subtree) into the kept scene.
    void keepAcrossLoads(SceneObject& object);

    /// The first active object with this name (depth first over the loaded scenes' roots).
    SceneObject* find(std::string_view name);
    /// The top-level objects of a scene, in order.
    std::vector<SceneObject*> roots(const Scene& scene) const;
    /// Every component of type T in the loaded scenes (and the kept scene).
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) {
        std::vector<T*> out;
        for (SceneObject* r : allRoots())
            for (T* c : r->getComponentsInChildren<T>(includeInactive))
                out.push_back(c);
        return out;
    }
    template <class T>
    T* findFirst(bool includeInactive = false) {
        for (SceneObject* r : allRoots())
            if (T* c = r->getComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    std::vector<SceneObject*> allRoots() const;

    // Batches: components added while a batch is open are created when it closes, after every
    // object of the batch exists (a scene being built, a copy being made).
    void beginBatch();
    void endBatch();

    /// One frame of `realSeconds` of real time: pending scene loads, fixed physics steps, first
    /// frames, every-frame calls, due calls, routines, services, end-of-frame destruction.
    void step(float realSeconds);
    /// Runs whatever the caller wants as one more physics step (tests).
    void physicsStep();

    /// Calls the receiver's onTriggerEnter (the physics service reports entries through it).
    void deliverTriggerEnter(Component& receiver, Collider& other);

    // Pending calls by name (Component::callLater).
    void scheduleCall(Component& c, std::string name, float delay);
    void cancelCalls(const Component& c);
    bool isCallPending(const Component& c, std::string_view name) const;

  private:
    RangeRunner* workers_ = nullptr;
    friend class SceneObject;
    friend class Component;
    void registerComponent(Component& c);
    void createComponent(Component& c);
    friend class Transform;
    void refreshLive(SceneObject& root);
    void setLive(Component& c, bool live);
    void runFirstFrames();
    void runDueCalls();
    void purgeDestroyed();
    void destroyNow(SceneObject& object);
    SceneObject& copyTree(SceneObject& original, std::map<SceneObject*, SceneObject*>& map,
                          Transform* parent);

    struct PendingCall {
        Ref<Component> component;
        std::string name;
        double due = 0;
        long frameMade = 0;
    };

    Time time_;
    double accumulator_ = 0;
    Scheduler scheduler_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SceneManager> scenes_;
    std::map<std::type_index, std::unique_ptr<Service>> services_;
    std::vector<Service*> serviceOrder_;

    std::vector<std::unique_ptr<Scene>> scenes_list_;
    std::unique_ptr<Scene> keptScene_;
    Scene* activeScene_ = nullptr;
    uint64_t nextSceneHandle_ = 1;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // in creation order, for the frame's calls
    std::vector<Component*> starting_;    // created, first frame not yet run
    std::vector<Component*> deferred_;    // added inside an open batch
    std::vector<Component*> componentsToDestroy_;
    std::vector<SceneObject*> toDestroy_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;  // unloaded this frame, freed at its end
    int batchDepth_ = 0;
    bool anyDestroyed_ = false;
    std::vector<PendingCall> calls_;
    std::unique_ptr<KeyValueStore> store_;
    World* previousCurrent_ = nullptr;
};

}  // namespace rv
