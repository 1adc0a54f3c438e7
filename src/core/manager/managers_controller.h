#pragma once
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

namespace Tavo::Core::Manager {

/// Marks the one scene object that survives scene loads and parents every live manager.
class ManagersController : public rv::Component {
  public:
    /// The controller that survives scene loads (empty until the first one is created).
    static ManagersController* Current() { return _instance.get(); }

  protected:
    void onCreate() override;

  private:
    static rv::Ref<ManagersController> _instance;
};

}  // namespace Tavo::Core::Manager
