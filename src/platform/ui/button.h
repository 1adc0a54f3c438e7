#pragma once
// A button: a press and release over its rectangle calls a method chosen by name on another
// object's component (authored as "target", "method" and, to pick among the components,
// "component"), and whatever code subscribed to onClick.
#include <string>

#include "platform/base/event.h"
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {

class SceneObject;

class Button : public Component {
  public:
    /// The object whose component's method a click calls.
    Ref<SceneObject> target;
    /// The method's registered name (see Component::invokeMethod).
    std::string method;
    /// The component's type name; empty: the first component of the target that has the method.
    std::string component;
    bool interactable = true;
    /// Multiplied into the colour of the button's image while it is held down or disabled.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

    Event<> onClick;

    /// Clicks it as a release over it would: the bound method, then onClick. False when it is
    /// not interactable or the bound method cannot be found (with a warning).
    bool click();
    bool held() const { return held_; }
    void setHeld(bool held) { held_ = held; }
    Color currentTint() const;

  private:
    bool held_ = false;
};

}  // namespace rv
