#pragma once
// The player's word that progress is not being kept: the store's notice (a save that cannot be
// written or read) shown once at the top of the screen for a few seconds, over everything.
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace rv {

class Label;

class SaveNotice : public Component {
  public:
    /// Seconds the notice stays on screen.
    float showFor = 8.0f;

    /// A canvas with the notice, kept across scene loads, in `world`'s active scene.
    static SaveNotice& addTo(World& world);

    void onFrame() override;
    /// The text on screen now ("" while nothing is shown).
    const std::string& shown() const;

  private:
    Ref<Label> label_;
    float left_ = 0;
};

}  // namespace rv
