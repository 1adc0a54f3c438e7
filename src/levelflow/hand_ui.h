#pragma once
// A hand on the user interface that follows the pointer and animates each press and release:
// it fades in and switches to its tap picture, a pair of rings fades in while the press is held,
// and on release the hand shows its release picture and fades out while the rings grow and fade.
#include <string>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {
class Transform;
class Image;
class Tween;
}  // namespace rv

class Hand_UI : public rv::Component {
  public:
    /// The hand picture; its object carries the image whose picture and opacity are animated.
    rv::Ref<rv::Transform> hand;
    /// The ring group: child 0 the inner circle, child 1 the outer one, each with an image.
    rv::Ref<rv::Transform> circle;
    /// Seconds: the time unit of every animation here. Usually 0.2.
    float clickRotationDuration = 0.2f;
    /// Uniform scale the rings grow to on release.
    float releaseScale = 1.5f;
    /// Texture asset paths of the hand while pressed and after release ("Textures/UI/HandTap").
    std::string tap;
    std::string release;

    Hand_UI();

    /// Ends, without completing them, the running tweens of the hand and the three ring parts.
    void StopTween();
    /// Shows the hand at `screen` pixels on its own, as a hint of a move the player could make:
    /// with its tap picture while `pressed`, its release picture otherwise.
    void ShowHintAt(rv::Vec2 screen, bool pressed);

  protected:
    void onCreate() override;
    void onFrame() override;

  private:
    /// Puts the hand's rectangle at `screen` pixels.
    void PlaceAt(rv::Vec2 screen);
    void Click();
    void Hold();
    void Release();
    void EnableCircle();
    void EnableHand();
    void DisableHand();

    /// Fades the image on `part` to `alpha` over `seconds`; nullptr when it has no image.
    rv::Tween* fade(rv::Transform* part, float alpha, float seconds);
    void setPicture(const std::string& path);

    rv::Ref<rv::Transform> _inCircle;
    rv::Ref<rv::Transform> _outCircle;
    float _origFade = 0.6f;
    rv::Vec3 _origScale{1, 1, 1};
};
