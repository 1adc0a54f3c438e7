#pragma once
// Game-wide services as manager components: one instance per class, parented under the kept
// "ManagersController" object so that it outlives scene loads.
#include "core/manager/managers_controller.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Tavo::Core::Manager {

template <class T>
class SingletonManager : public rv::Component {
  protected:
    SingletonManager() = default;

    /// Stores the one instance in class-wide storage.
    virtual void SetSelf(T* self) = 0;
    /// The one instance; nullptr before the first has registered (or once it is destroyed).
    virtual T* GetSelf() = 0;
    /// The manager's own start-up, called once on the instance that survives.
    virtual void Init() = 0;

    void onCreate() override {
        if (GetSelf()) {
            world().destroy(object());
            return;
        }
        // The kept controller first: a stray one in a scene being loaded may not have removed
        // itself yet, and a manager parented under it would go down with it.
        ManagersController* controller = ManagersController::Current();
        if (controller && !controller->isActiveAndEnabled()) controller = nullptr;
        if (!controller)
            for (ManagersController* c : world().template findAll<ManagersController>(false))
                if (c->isActiveAndEnabled() && !c->object().destroyPending()) {
                    controller = c;
                    break;
                }
        if (!controller) {
            rv::SceneObject& o = world().createObject("ManagersController");
            controller = &o.addComponent<ManagersController>();
        }
        transform().setParent(&controller->transform(), true);
        SetSelf(static_cast<T*>(this));
        Init();
    }
};

}  // namespace Tavo::Core::Manager
