/*
 * Owns the scenes, objects, services, clocks and pending calls, and drives a frame through step():
 * clocks, scene updates, first frames, fixed physics steps, onFrame, calls by name, routines,
 * services, and then the freeing of what was destroyed. Components move through created_, live_,
 * started_ and destroyed_, which the loops test before running a moment, so a component can change
 * state while a loop runs. Destroyed components and objects stay in memory until purgeDestroyed()
 * near the end of the frame, so raw pointers in the lists can be used up to then. Batches hold
 * back onCreate until copied objects are complete.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/base/assert.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/input/input.h"
#include "platform/scene/class_state.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/key_value_store.h"

namespace rv {

namespace {
World* g_current = nullptr;

// Runs one of a component's moments; a failure is logged and the frame goes on.
template <class Fn>
void guarded(Component& c, const char* moment, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::warning(std::string(moment) + " of " + c.displayName() + " failed: " + e.what());
    }
}
}  // namespace

World::World(WorldConfig config)
    : input_(std::make_unique<Input>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      store_(std::make_unique<KeyValueStore>()) {
    time_.fixedDeltaTime = config.fixedDeltaTime;
    workers_ = config.workers;
    Random::seed(config.seed);
    ClassState::resetAll();
    // The kept scene is not in scenes_list_, so code that walks the list has to handle it
    // separately.
    keptScene_ = std::make_unique<Scene>();
    keptScene_->name = "Kept";
    keptScene_->kept = true;
    keptScene_->handle = nextSceneHandle_++;
    activeScene_ = &addScene("Untitled", "", -1);
    // Worlds can nest: the newest is current, and its destructor brings back the one before.
    previousCurrent_ = g_current;
    g_current = this;
}

World::~World() {
    // Everything goes, with its onDisable and onDestroy, while the world's services still exist.
    std::vector<Scene*> all;
    // Copied because unloadScene() erases from scenes_list_; unloading the last one may also add a
    // fresh Untitled scene, which is not in this copy.
    for (const auto& s : scenes_list_)
        all.push_back(s.get());
    for (Scene* s : all)
        unloadScene(*s);
    for (Service* s : serviceOrder_)
        s->sceneUnloading(*keptScene_);
    for (SceneObject* r : roots(*keptScene_))
        destroyNow(*r);
    for (const auto& o : objects_)
        if (!o->destroyPending_) destroyNow(*o);
    scheduler_.clear();
    calls_.clear();
    components_.clear();
    objects_.clear();
    // Services go in the reverse order of their making.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        for (auto& [type, s] : services_)
            if (s.get() == *it) s.reset();
    }
    services_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

World& World::current() {
    if (!g_current) throw std::logic_error("no world exists");
    return *g_current;
}
World* World::currentOrNull() {
    return g_current;
}

void World::setStore(std::unique_ptr<KeyValueStore> store) {
    store_ = std::move(store);
}

Scene& World::addScene(std::string name, std::string path, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->name = std::move(name);
    s->path = std::move(path);
    s->buildIndex = buildIndex;
    s->handle = nextSceneHandle_++;
    Scene& ref = *s;
    scenes_list_.push_back(std::move(s));
    return ref;
}

// Destroys the scene's objects at once but moves the Scene itself to retiredScenes_, which a later
// purge clears, so the parameter and other references to it stay valid for the rest of the call.
void World::unloadScene(Scene& scene) {
    for (Service* s : serviceOrder_)
        s->sceneUnloading(scene);
    for (SceneObject* r : roots(scene))
        destroyNow(*r);
    auto it = std::find_if(scenes_list_.begin(), scenes_list_.end(),
                           [&](const auto& p) { return p.get() == &scene; });
    if (it == scenes_list_.end()) return;
    retiredScenes_.push_back(std::move(*it));
    scenes_list_.erase(it);
    if (activeScene_ == &scene) {
        // Leaves an active scene for createObject() to fall back on: the first one left, or a new
        // empty one.
        activeScene_ =
            scenes_list_.empty() ? &addScene("Untitled", "", -1) : scenes_list_.front().get();
    }
}

SceneObject& World::createObject(std::string name, Scene* scene) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    o->scene_ = scene ? scene : activeScene_;
    SceneObject& ref = *o;
    objects_.push_back(std::move(o));
    return ref;
}

SceneObject& World::createUIObject(std::string name, Scene* scene) {
    SceneObject& o = createObject(std::move(name), scene);
    o.transform().makeRect();
    return o;
}

std::vector<SceneObject*> World::roots(const Scene& scene) const {
    std::vector<SceneObject*> out;
    // Objects are scanned in creation order, which is thus the order of roots. Children are
    // skipped, and so are objects whose destruction is pending.
    for (const auto& o : objects_)
        if (!o->destroyPending_ && !o->transform_.parent() && o->scene_ == &scene)
            out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::allRoots() const {
    std::vector<SceneObject*> out;
    for (const auto& s : scenes_list_)
        for (SceneObject* r : roots(*s))
            out.push_back(r);
    for (SceneObject* r : roots(*keptScene_))
        out.push_back(r);
    return out;
}

SceneObject* World::find(std::string_view name) {
    SceneObject* found = nullptr;
    for (SceneObject* r : allRoots()) {
        r->visit(false, [&](SceneObject& o) {
            if (o.name() == name) found = &o;
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

void World::keepAcrossLoads(SceneObject& object) {
    SceneObject& root = object.transform().root()->object();
    // roots() reads the scene from top-level objects alone, so changing it on the root moves the
    // whole tree.
    root.scene_ = keptScene_.get();
}

// --- components' moments ---------------------------------------------------------------------

void World::registerComponent(Component& c) {
    components_.push_back(&c);
    if (batchDepth_ > 0) {
        deferred_.push_back(&c);
        return;
    }
    createComponent(c);
}

void World::createComponent(Component& c) {
    if (c.created_ || c.destroyed_) return;
    if (!c.object_->activeInHierarchy()) return;  // created when its object becomes active
    // Set before the call, so that activity changes made by onCreate cannot run it a second time.
    c.created_ = true;
    guarded(c, "onCreate", [&] { c.onCreate(); });
    // onCreate may have disabled, destroyed or already enabled the component, so everything is
    // tested again.
    if (!c.destroyed_ && c.enabled_ && c.object_->activeInHierarchy() && !c.live_) setLive(c, true);
}

void World::setLive(Component& c, bool live) {
    if (c.live_ == live) return;
    // Set before onEnable or onDisable, so a nested call for the same state returns at once.
    c.live_ = live;
    if (live) {
        // Queued once, on first going live: startQueued_ stays set while the component waits, even
        // through being disabled and enabled again.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            starting_.push_back(&c);
        }
        guarded(c, "onEnable", [&] { c.onEnable(); });
    } else {
        guarded(c, "onDisable", [&] { c.onDisable(); });
        // Disabling the component alone leaves its routines running; they end when its object goes
        // inactive or the component is destroyed.
        if (!c.object_->activeInHierarchy() || c.destroyed_) scheduler_.killOwned(&c);
    }
}

void World::refreshLive(SceneObject& root) {
    // Collect the subtree first: a moment may move children elsewhere while we go.
    std::vector<Ref<SceneObject>> subtree;
    root.visit(true, [&](SceneObject& o) {
        subtree.emplace_back(&o);
        return true;
    });
    for (const Ref<SceneObject>& ref : subtree) {
        SceneObject* o = ref.get();
        if (!o) continue;
        const bool active = o->activeInHierarchy() && !o->destroyPending_;
        // Index loop: a moment may add components to the object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            if (active && !c.created_) {
                if (batchDepth_ == 0) createComponent(c);
                continue;
            }
            if (!c.created_) continue;
            const bool shouldLive = active && c.enabled_;
            if (shouldLive != c.live_) setLive(c, shouldLive);
        }
    }
}

void World::beginBatch() {
    ++batchDepth_;
}

void World::endBatch() {
    RV_ASSERT(batchDepth_ > 0, "endBatch without its beginBatch");
    // Only the outermost endBatch() creates; inner ones just lower the depth.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<Component*> batch;
    batch.swap(deferred_);
    for (Component* c : batch)
        createComponent(*c);
}

void World::runFirstFrames() {
    if (starting_.empty()) return;
    std::vector<Component*> batch;
    // Components that go live during onFirstFrame land in the emptied list and start at the next
    // call, not in this loop.
    batch.swap(starting_);
    for (Component* c : batch) {
        if (c->destroyed_ || c->started_) continue;
        if (!c->live_) {
            // Disabled before its first frame: it starts when it is next enabled.
            starting_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        guarded(*c, "onFirstFrame", [&] { c->onFirstFrame(); });
    }
}

void World::deliverTriggerEnter(Component& receiver, Collider& other) {
    // started_ is not asked for, so a trigger can arrive before onFirstFrame.
    if (receiver.destroyed_ || !receiver.live_) return;
    guarded(receiver, "onTriggerEnter", [&] { receiver.onTriggerEnter(other); });
}

// --- calls by name ------------------------------------------------------------------------------

void World::scheduleCall(Component& c, std::string name, float delay) {
    // A NaN due time would compare false with any clock value, and the call would wait forever.
    if (std::isnan(delay)) delay = 0;
    PendingCall call;
    call.component.reset(&c);
    call.name = std::move(name);
    // Measured in game time: 0.5 requested at time 10 is due at 10.5, and does not come closer
    // while timeScale is 0.
    call.due = time_.time + static_cast<double>(delay);
    call.frameMade = time_.frameCount;
    calls_.push_back(std::move(call));
}

void World::cancelCalls(const Component& c) {
    for (PendingCall& call : calls_)
        if (call.component.raw() == &c) call.component.reset();
}

bool World::isCallPending(const Component& c, std::string_view name) const {
    for (const PendingCall& call : calls_)
        if (call.component.get() == &c && call.name == name) return true;
    return false;
}

void World::runDueCalls() {
    if (calls_.empty()) return;
    // Calls scheduled while these run wait at least for the next frame.
    std::vector<PendingCall> due;
    std::vector<PendingCall> waiting;
    for (PendingCall& call : calls_) {
        if (!call.component) continue;
        // A call with no delay made in frame 5 runs in frame 6 at the earliest. The small slack
        // lets a due time reached but for rounding count as reached.
        if (call.frameMade < time_.frameCount && call.due <= time_.time + 1e-9)
            due.push_back(std::move(call));
        else
            waiting.push_back(std::move(call));
    }
    calls_.swap(waiting);
    // Stable, so calls due at the same time run in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const PendingCall& a, const PendingCall& b) { return a.due < b.due; });
    for (PendingCall& call : due) {
        Component* c = call.component.get();
        // A call cancelled by an earlier call of this batch is skipped.
        bool cancelled = true;
        for (const PendingCall& d : due)
            if (&d == &call) cancelled = false;
        if (!c || cancelled || c->destroyed_) continue;
        guarded(*c, call.name.c_str(), [&] { c->invokeMethod(call.name); });
    }
}

// --- destruction ----------------------------------------------------------------------------

void World::destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    // The whole subtree is marked at once, so roots() skips it and refreshLive() takes it as
    // inactive, but its onDestroy waits for purgeDestroyed().
    object.visit(true, [&](SceneObject& o) {
        o.destroyPending_ = true;
        return true;
    });
    toDestroy_.push_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroyed_) return;
    componentsToDestroy_.push_back(&component);
}

void World::destroyNow(SceneObject& object) {
    // Disable the whole subtree first, then destroy it, as a subtree goes out of the scene at once.
    std::vector<SceneObject*> subtree;
    object.visit(true, [&](SceneObject& o) {
        subtree.push_back(&o);
        return true;
    });
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.live_) setLive(c, false);
        }
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            // Set before onDestroy, so destroying the component again from inside it does nothing.
            c.destroyed_ = true;
            if (c.created_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
            // Needed although setLive() can do it: while the object is still active and destroyed_
            // unset, that call leaves the routines alone.
            scheduler_.killOwned(&c);
            c.markDead();
        }
    // Must come before the links are cleared, as it needs parent_ to leave the sibling list of a
    // surviving parent.
    object.transform_.detachFromParent();
    for (SceneObject* o : subtree) {
        o->destroyPending_ = true;
        o->markDead();
        // Children stay linked to their parent until freed; detach them so nothing walks dead
        // links.
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
        o->scene_ = nullptr;
    }
    anyDestroyed_ = true;
}

// Takes queued components first, then objects, for at most 16 rounds; what is still queued after
// that waits for the next purge. Only then is memory freed, and only if something was destroyed.
void World::purgeDestroyed() {
    // Destroying may destroy more (onDestroy is game code): loop until nothing is left.
    for (int guard = 0; guard < 16 && (!toDestroy_.empty() || !componentsToDestroy_.empty());
         ++guard) {
        std::vector<Component*> comps;
        comps.swap(componentsToDestroy_);
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            if (c->live_) setLive(*c, false);
            c->destroyed_ = true;
            if (c->created_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            scheduler_.killOwned(c);
            c->markDead();
            anyDestroyed_ = true;
        }
        std::vector<SceneObject*> objs;
        objs.swap(toDestroy_);
        for (SceneObject* o : objs)
            if (o->alive()) destroyNow(*o);
    }
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    // The raw pointer lists are cleaned first: their tests read destroyed_ from components that
    // the loop over objects_ then frees.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      components_.end());
    starting_.erase(std::remove_if(starting_.begin(), starting_.end(),
                                   [](Component* c) { return c->destroyed_; }),
                    starting_.end());
    for (const auto& o : objects_) {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }),
                 cs.end());
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->alive(); }),
        objects_.end());
    retiredScenes_.clear();
}

// --- copies ---------------------------------------------------------------------------------

SceneObject& World::copyTree(SceneObject& original, std::map<SceneObject*, SceneObject*>& map,
                             Transform* parent) {
    SceneObject& copy = createObject(original.name(), parent ? nullptr : original.scene());
    if (!copy.scene_) copy.scene_ = activeScene_;
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.active_ = original.active_;
    if (original.transform().isRect()) {
        copy.transform().makeRect();
        *copy.transform().rect() = *original.transform().rect();
    }
    if (parent) {
        // Linked directly rather than through setParent(), which would by default recompute the
        // local pose to keep the world pose; the copy takes the original's local pose.
        copy.transform_.parent_ = parent;
        parent->children_.push_back(&copy.transform_);
    }
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    map[&original] = &copy;
    for (Transform* child : original.transform().children())
        copyTree(child->object(), map, &copy.transform_);
    return copy;
}

SceneObject& World::instantiate(SceneObject& original, Transform* parent) {
    // Keeps onCreate from running until all components of the copy exist and have their fields.
    beginBatch();
    std::map<SceneObject*, SceneObject*> map;
    SceneObject& root = copyTree(original, map, parent);
    const ObjectMap lookup = [&map](SceneObject* o) -> SceneObject* {
        auto it = map.find(o);
        // An object inside the copied tree is swapped for its copy; one outside it stays as it is.
        return it == map.end() ? o : it->second;
    };
    for (auto& [from, to] : map) {
        for (const auto& c : from->components_) {
            if (c->destroyed_) continue;
            const Component& component = *c;
            const TypeInfo* info = TypeRegistry::global().find(std::type_index(typeid(component)));
            if (!info || !info->addTo) {
                Log::warning("Cannot copy " + c->displayName() + ": its type is not registered");
                continue;
            }
            Component& made = info->addTo(*to);
            made.enabled_ = c->enabled_;
            TypeRegistry::copyFields(*info, c.get(), &made, lookup);
        }
    }
    endBatch();
    return root;
}

SceneObject& World::instantiate(SceneObject& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    // The outer batch keeps the inner endBatch() at depth 1 or more, so onCreate sees the final
    // pose.
    beginBatch();
    SceneObject& copy = instantiate(original, parent);
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    endBatch();
    return copy;
}

// --- the frame ------------------------------------------------------------------------------

void World::physicsStep() {
    time_.inPhysicsStep = true;
    // Game code can read deltaTime in both kinds of step, so it holds the fixed length during this
    // one and gets the frame's value back afterwards.
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    // Components added during the step wait for a later one; indexes stay valid while the list
    // grows.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->destroyed_ || !c->live_ || !c->started_) continue;
        guarded(*c, "onPhysicsStep", [&] { c->onPhysicsStep(); });
    }
    for (size_t i = 0; i < serviceOrder_.size(); ++i)
        serviceOrder_[i]->physicsStep(time_.fixedDeltaTime);
    time_.fixedTime += time_.fixedDeltaTime;
    time_.deltaTime = frameDelta;
    time_.inPhysicsStep = false;
}

void World::step(float realSeconds) {
    RV_ASSERT(!time_.inPhysicsStep, "a frame stepped from inside a physics step");
    // Written this way round so that NaN, which fails the comparison, becomes 0 like a negative
    // value.
    if (!(realSeconds >= 0)) realSeconds = 0;
    ++time_.frameCount;
    Log::setFrame(time_.frameCount);
    time_.unscaledDeltaTime = realSeconds;
    time_.unscaledTime += realSeconds;
    const float scale = time_.timeScale > 0 ? time_.timeScale : 0.0f;
    // With the default limit, a frame of 0.5 s at speed 2 gives 1/3 * 2, about 0.667 s;
    // unscaledDeltaTime stays 0.5.
    time_.deltaTime = std::min(realSeconds, time_.maximumDeltaTime) * scale;
    time_.time += time_.deltaTime;
    scheduler_.setClocks(time_.time, time_.unscaledTime, time_.frameCount);

    scenes_->update();
    runFirstFrames();

    // Fixed steps from an accumulator, capped so a slow frame cannot snowball into ever more
    // steps; what is left over past the cap is dropped.
    accumulator_ += time_.deltaTime;
    const double stepLength = time_.fixedDeltaTime;
    int steps = 0;
    // With steps of 0.02 s, a frame of 0.05 s runs two and leaves 0.01, a blend of 0.5. The slack
    // of 1e-7 absorbs rounding, which could otherwise delay a step by a frame.
    while (stepLength > 0 && accumulator_ + 1e-7 >= stepLength) {
        if (steps == time_.maximumStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        physicsStep();
        accumulator_ -= stepLength;
        ++steps;
    }
    // The slack can let the last step take slightly more than was left.
    if (accumulator_ < 0) accumulator_ = 0;
    time_.physicsBlend =
        stepLength > 0 ? static_cast<float>(std::min(accumulator_ / stepLength, 1.0)) : 1.0f;

    // Run again for components that went live during the physics steps, so they start before their
    // first onFrame.
    runFirstFrames();
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Components added by onFirstFrame are in the list but not started, and wait for the next
        // frame.
        if (c->destroyed_ || !c->live_ || !c->started_) continue;
        guarded(*c, "onFrame", [&] { c->onFrame(); });
    }
    runDueCalls();
    scheduler_.runFrameSegment();
    scheduler_.runSlowSegmentIfDue();
    for (size_t i = 0; i < serviceOrder_.size(); ++i)
        serviceOrder_[i]->lateFrame(time_.deltaTime);
    purgeDestroyed();
    input_->endFrame();
}

}  // namespace rv
