#pragma once
// A fixed number of ready-made copies of one template component, handed out by activating them
// and taken back when they are deactivated.
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/pooling/poolable_component.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Tavo::Core::Helper::ObjectPooling {

template <class T>
class ComponentPool : public std::enable_shared_from_this<ComponentPool<T>> {
    static_assert(std::is_base_of_v<PoolableComponent, T>,
                  "pooled components derive from PoolableComponent");

  public:
    /// A pool of `size` copies of `tmpl` for world-space objects, under `parent` if given.
    static std::shared_ptr<ComponentPool<T>> CreateInstance(T& tmpl, int size,
                                                            rv::Transform* parent = nullptr) {
        rv::SceneObject& poolObject = tmpl.world().createObject(PoolName(tmpl));
        auto pool = std::shared_ptr<ComponentPool<T>>(new ComponentPool<T>(poolObject, tmpl, size));
        pool->SetParent(parent);
        pool->Populate();
        return pool;
    }

    /// A pool of user-interface copies; the pool object moves to `position` one frame later.
    static std::shared_ptr<ComponentPool<T>> CreateUIInstance(T& tmpl, int size, rv::Vec3 position,
                                                              rv::Transform* parent = nullptr) {
        rv::SceneObject& poolObject = tmpl.world().createUIObject(PoolName(tmpl));
        auto pool = std::shared_ptr<ComponentPool<T>>(new ComponentPool<T>(poolObject, tmpl, size));
        pool->SetParent(parent);
        pool->Populate();
        pool->SetPosition(position);
        return pool;
    }

    /// Hands out the copy that has waited longest, active. nullptr (with a warning) when every
    /// copy is out.
    T* GetObject() {
        while (!_availableObjectsPool.empty()) {
            rv::Ref<PoolableComponent> next = _availableObjectsPool.front();
            _availableObjectsPool.erase(_availableObjectsPool.begin());
            PoolableComponent* copy = next.get();
            // A destroyed copy is gone for good, and one that someone activated by hand is in
            // use: neither may be handed out.
            if (!copy || copy->object().destroyPending() || copy->object().activeSelf()) continue;
            copy->object().setActive(true);
            return static_cast<T*>(copy);
        }
        rv::Log::warning("The pool " + (_pool ? _pool->name() : std::string("?")) +
                         " has no copy left to hand out (size " + std::to_string(_size) + ")");
        return nullptr;
    }

    // Read-only views, for tests and tools.
    int Size() const { return _size; }
    rv::SceneObject* PoolObject() const { return _pool.get(); }
    std::vector<T*> Available() const {
        std::vector<T*> out;
        for (const auto& r : _availableObjectsPool)
            if (r) out.push_back(static_cast<T*>(r.get()));
        return out;
    }

  private:
    ComponentPool(rv::SceneObject& pool, PoolableComponent& tmpl, int size)
        : _template(&tmpl), _size(size < 0 ? 0 : size), _pool(&pool) {
        _availableObjectsPool.reserve(static_cast<size_t>(_size));
    }

    static std::string PoolName(const T& tmpl) { return "PoolOf" + tmpl.displayName(); }

    void SetPosition(rv::Vec3 position) {
        rv::RoutineOptions options;
        options.segment = rv::Segment::Frame;
        // Made during a frame, the pool still stands where it was made when that frame ends.
        options.laterFrameOnly = true;
        _pool->world().scheduler().start(MoveLater(_pool, position), std::move(options));
    }

    static rv::Routine MoveLater(rv::Ref<rv::SceneObject> pool, rv::Vec3 position) {
        co_await rv::nextFrame();
        if (pool) pool->transform().setPosition(position);
    }

    void Populate() {
        for (int i = 0; i < _size; ++i)
            CreatePoolObjectInstance();
    }

    void SetParent(rv::Transform* parent) {
        if (parent) _pool->transform().setParent(parent, true);
    }

    void CreatePoolObjectInstance() {
        PoolableComponent* tmpl = _template.get();
        if (!tmpl) return;
        rv::SceneObject& copyObject = _pool->world().instantiate(
            tmpl->object(), rv::Vec3(0), rv::Quat(1, 0, 0, 0), &_pool->transform());
        auto* copy = copyObject.getComponent<T>();
        if (!copy) {
            rv::Log::warning("The pool " + _pool->name() +
                             " could not copy its template's component");
            return;
        }
        std::weak_ptr<ComponentPool<T>> self = this->weak_from_this();
        copy->OnPoolableObjectDisable.subscribe([self](PoolableComponent& c) {
            if (auto pool = self.lock()) pool->ReturnToPoolable(c);
        });
        copyObject.setActive(false);
    }

    void ReturnToPoolable(PoolableComponent& copy) {
        // A copy on its way out of the world never comes back into the list.
        if (copy.object().destroyPending() || !_pool) return;
        // Returned by a deactivated parent (or a disabled component), the copy is still active
        // itself and would come alive again under the pool: switch it off so that it waits, and
        // is handed out, like any other.
        if (copy.object().activeSelf()) copy.object().setActive(false);
        copy.transform().setParent(&_pool->transform(), true);
        // A copy activated by hand and deactivated again is listed once, not twice.
        for (const auto& r : _availableObjectsPool)
            if (r.get() == &copy) return;
        _availableObjectsPool.emplace_back(&copy);
    }

    rv::Ref<PoolableComponent> _template;
    int _size;
    std::vector<rv::Ref<PoolableComponent>> _availableObjectsPool;
    rv::Ref<rv::SceneObject> _pool;
};

}  // namespace Tavo::Core::Helper::ObjectPooling
