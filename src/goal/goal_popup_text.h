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
class Transform;
class Tween;
class WorldText;
}  // namespace rv

class GoalPopupText : public rv::Component {
  public:
    /// The text animator's effects (platform/text/text_effect.h).
    using TextEffect = rv::TextEffect;

    /// The id of the goal's pop-up animations. It is shared, so playing or stopping any of
    /// those texts stops the animations of all of them.
    static constexpr const char* kSequenceId = "sequence";

    TextEffect effect = TextEffect::None;
    PopUpTextTween scaleUp;
    bool moveUpOnShow = true;
    /// Height of the rise in local units, from where the text starts.
    float moveUpTarget = 5.0f;
    PopUpTextTween moveUp;
    PopUpTextTween scaleDown;
    PopUpTextTween fadeOut;
    /// The id of its animation: texts of one id stop one another's animations as one plays or
    /// stops. A word with an id of its own (the word in a bubble) plays out to its end whatever
    /// the goal's messages do, rather than freezing on the screen when one of them plays.
    std::string sequenceId = kSequenceId;

    /// Starts the animation over: from nothing at the recorded place, colour and text. All four
    /// steps start together; their delays order them in time.
    void Play();
    /// Kills every pop-up animation of its id and the tweens of this text; it stays as it is.
    void Stop();
    /// Moves the text under `parent` (nullptr: the top level) where it stands, and re-expresses
    /// the place and size it plays from in the new parent's space: played again, it shows where
    /// and as big as it was placed.
    void MoveTo(rv::Transform* parent);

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
