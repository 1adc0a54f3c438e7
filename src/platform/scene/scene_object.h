#pragma once
// A named thing in a scene: a transform, components, a tag, a layer and an active flag.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace rv {

class World;
struct Scene;

class SceneObject : public Lifetime {
  public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    World& world() const { return *world_; }
    /// The scene the object belongs to (that of its root).
    Scene* scene() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer number 0..31 (physics layer masks select by it).
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const;
    /// Activating runs onCreate/onEnable of components that become live, deactivating runs
    /// onDisable, through the whole subtree, inside this call.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Destroyed, or waiting to be destroyed at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    /// Adds a component; its onCreate (and onEnable) run inside this call when the object is
    /// active in the hierarchy.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// On this object or below it, depth first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        visit(includeInactive, [&](SceneObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        visit(includeInactive, [&](SceneObject& o) {
            for (T* t : o.getComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    /// On this object or above it.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->object().getComponent<T>()) return c;
        return nullptr;
    }

    /// Depth-first walk of the subtree (this first); `fn` returns false to stop. Inactive
    /// objects (and what is below them) are skipped unless includeInactive.
    template <class Fn>
    bool visit(bool includeInactive, Fn&& fn) {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!fn(*this)) return false;
        for (Transform* child : transform_.children())
            if (!child->object().visit(includeInactive, fn)) return false;
        return true;
    }

  private:
    friend class World;
    friend class Component;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void refreshLive();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;  // meaningful on top-level objects
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace rv
