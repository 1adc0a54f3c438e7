#pragma once
// A goal message (and the word inside a bubble): a 3D label that pops up, rises, shrinks away and
// fades out every time it is switched on.
#include <string>

#include "goal/pop_up_text_tween.h"
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/text/text_effect.h"

namespace rv {
class Tween;
class WorldText;
}  // namespace rv

class GoalPopupText : public rv::Component {
  public:
    /// The text animator's effects (platform/text/text_effect.h).
    using TextEffect = rv::TextEffect;

    /// The id of every pop-up animation. It is shared, so playing or stopping any pop-up text
    /// stops the animations of all of them.
    static constexpr const char* kSequenceId = "sequence";

    TextEffect effect = TextEffect::None;
    PopUpTextTween scaleUp;
    bool moveUpOnShow = true;
    /// Height of the rise in local units, from where the text starts.
    float moveUpTarget = 5.0f;
    PopUpTextTween moveUp;
    PopUpTextTween scaleDown;
    PopUpTextTween fadeOut;

    /// Starts the animation over: from nothing at the recorded place, colour and text. All four
    /// steps start together; their delays order them in time.
    void Play();
    /// Kills every pop-up animation and the tweens of this text; it stays as it is.
    void Stop();

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    /// The tag of `effect` ("" for None).
    std::string Effect() const;
    rv::Tween& ScaleUp();
    rv::Tween& MoveUp();
    rv::Tween& ScaleDown();
    rv::Tween& FadeOut();

    rv::Ref<rv::WorldText> _text;
    rv::Vec3 _originalScale{1, 1, 1};
    rv::Vec3 _originalPosition{0, 0, 0};
    rv::Color _textOriginalColor = rv::Color::white();
    std::string _originalText;
};
