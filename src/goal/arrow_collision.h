/*
 * Holds the punch settings and the effects for a trigger component whose two private actions are
 * exposed by name.
 */
#pragma once
// The meter's arrow: each mark it passes gets a punch.
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {
class ParticleEffect;
}
class UIManager;

class ArrowCollision : public rv::Component {
  public:
    rv::Vec3 punchForce{0, 0, 0};
    float duration = 0.1f;
    // Either effect may be left empty; PlayConfetti then skips it.
    rv::Ref<rv::ParticleEffect> confetti0;
    rv::Ref<rv::ParticleEffect> confetti1;

  protected:
    void onCreate() override;
    void onTriggerEnter(rv::Collider& other) override;

  private:
    void PlayConfetti();
    void EnableUI();

    rv::Ref<UIManager> _uiManager;
};
