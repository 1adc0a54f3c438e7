#pragma once
// The goal's text anchor: a message for the start of the level, and one for each step the water
// climbs in the glass. Each message is a fresh copy of its template, placed under this object.
#include <memory>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/scene/component.h"

class GoalTextController : public rv::Component {
  public:
    enum class TextLevel { Text0, Text1, Text2, Text3, Text4 };
    static constexpr int kTextLevels = 5;

    /// The template of each text level, by TextLevel; always kTextLevels entries (a longer or
    /// shorter authored list is cut or padded with empty entries when the component is made).
    std::vector<std::shared_ptr<rv::TemplateAsset>> texts =
        std::vector<std::shared_ptr<rv::TemplateAsset>>(kTextLevels);

    /// Hides the older messages and shows a new copy of `level`'s template at this object's
    /// place. The glass calls it with its trigger index + 1. A level outside Text0 to Text4 or
    /// without a template is a warning and shows nothing.
    void Show(TextLevel level);
    /// Disables the label of every message but the first (child 0), leaving them where they are.
    void StopExistingText();
    /// A new copy of `level`'s template, the last child of this object, not yet shown (inactive);
    /// nullptr with a warning when the level has no template.
    rv::SceneObject* TextTemplate(TextLevel level);

  protected:
    void onCreate() override;
    void onFirstFrame() override;
};
