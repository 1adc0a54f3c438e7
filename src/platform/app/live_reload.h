#pragma once
// Live reload of the level being played: in the window, a change to any file it was read from
// (scene, templates, settings) reloads it within a second, keeping the window and the store.
// A file that no longer loads keeps the level as it was and shows the problem on screen, in the
// words of --check-assets, until a later change loads again.
#include <string>

#include "platform/base/lifetime.h"
#include "platform/scene/world.h"

namespace rv {

class Label;

class LiveReload {
  public:
    explicit LiveReload(World& world) : world_(world) {}

    /// The window calls it every frame with the real time that passed: the files are looked at
    /// four times a second.
    void poll(float realSeconds);
    /// Looks at the files now: a change that checks out reloads the active scene (true); one
    /// that does not leaves it and shows why.
    bool checkNow();
    /// Keeps the on-screen list of problems in step; every front end calls it each frame.
    void updatePanel();

    /// The text on screen ("" when nothing is shown).
    std::string panelText() const;

  private:
    void reloadActiveScene();

    World& world_;
    float sinceLook_ = 0;
    long shownVersion_ = 0;
    Ref<SceneObject> panel_;
    Ref<Label> label_;
};

}  // namespace rv
