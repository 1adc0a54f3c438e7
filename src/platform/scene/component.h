#pragma once
// The base of every behaviour placed on a scene object, and the moments at which the frame calls
// it.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/lifetime.h"
#include "platform/scene/routine.h"

namespace rv {

class SceneObject;
class Transform;
class World;
class Collider;

/// A component lives on one scene object. The world calls its moments in this order: onCreate when
/// it first becomes active in the hierarchy (at once when added to an active object), onEnable each
/// time it becomes active and enabled, onFirstFrame once before its first onFrame, onFrame every
/// frame, onPhysicsStep every fixed step, onDisable when it stops being active and enabled,
/// onDestroy when it is destroyed (only if onCreate ran), and onTriggerEnter when a collider
/// enters a trigger of its object.
class Component : public Lifetime {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// The object's name, a blank, and the component's type name in parentheses.
    std::string displayName() const;
    /// The type name the component was registered under, or its C++ type name.
    std::string typeName() const;

    // Look-ups on the same object (see SceneObject for the rest).
    template <class T>
    T* getComponent() const;

    /// Runs the method registered under `name` `delaySeconds` of game time from now (never inside
    /// this call). An unknown name is a warning.
    void callLater(std::string_view name, float delaySeconds);
    /// Drops every pending callLater of this component.
    void cancelCallsLater();
    /// True while a callLater of `name` is pending.
    bool isCallPending(std::string_view name) const;
    /// Runs a registered method now; false (with a warning) when the name is unknown.
    bool invokeMethod(std::string_view name);
    bool hasMethod(std::string_view name) const { return methods_.count(std::string(name)) != 0; }

    /// Starts a routine owned by this component: its first step runs at once; it ends when the
    /// component is destroyed or its object is deactivated.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutines();

    bool created() const { return created_; }

  protected:
    /// Makes a method callable by name (from callLater, buttons and scene files).
    void exposeMethod(std::string name, std::function<void()> method);

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}

  private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::unordered_map<std::string, std::function<void()>> methods_;
};

}  // namespace rv
