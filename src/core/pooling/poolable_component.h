#pragma once
#include "platform/base/event.h"
#include "platform/scene/component.h"

namespace Tavo::Core::Helper::ObjectPooling {

/// Base of every component that can be pooled: it tells its pool when it is switched off.
class PoolableComponent : public rv::Component {
  public:
    /// Raised with this component whenever it is disabled or its object becomes inactive
    /// (destruction included).
    rv::Event<PoolableComponent&> OnPoolableObjectDisable;

    /// The disable step. A class that overrides it must call this one, or its pool never gets
    /// the copy back.
    void onDisable() override {
        if (!OnPoolableObjectDisable.empty()) OnPoolableObjectDisable.raise(*this);
    }
};

}  // namespace Tavo::Core::Helper::ObjectPooling
