#pragma once
// A decorative 3D label whose letters the text animator moves: puts the chosen effect's tag in
// front of the label's text on the first frame.
#include <string>

#include "platform/base/lifetime.h"
#include "platform/scene/component.h"
#include "platform/text/text_effect.h"

namespace rv {
class WorldText;
}

class SimpleTextEffects : public rv::Component {
  public:
    /// The text animator's effects (platform/text/text_effect.h).
    using TextEffect = rv::TextEffect;

    TextEffect effect = TextEffect::None;
    /// Off: the label keeps its text as authored.
    bool enableEffects = true;

    /// The tag of `effect` ("" for None).
    std::string Effect() const;

  protected:
    void onFirstFrame() override;

  private:
    rv::Ref<rv::WorldText> _text;
    std::string _originalText;
};
