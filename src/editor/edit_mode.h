#pragma once
// The edit mode of the window: E (or --edit) pauses the game and shows the level as its file
// has it, with a handle on every ground point, the goal, the spouts, bubbles, switches and other
// props. The pointer (mouse or finger) picks and drags them; keys do the rest (the panel at the
// bottom lists them, and its bar of buttons does the same for a finger); E again plays the level
// from the edited state. O shows collider outlines, trigger volumes and the ground points' drag
// limits, in play as in the edit mode. What it edits is a LevelEdit: this class only turns
// events into its operations and shows the result.
#include <optional>
#include <string>
#include <vector>

#include "editor/level_edit.h"
#include "editor/overlay_lines.h"
#include "platform/app/session.h"
#include "platform/base/lifetime.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"

namespace rv {
class Label;
}

class EditMode : public rv::Service, public rv::EventTaker {
  public:
    explicit EditMode(rv::World& world);
    /// Gives the session's window an edit mode; `editNow` enters it on the first frame.
    static EditMode& attach(rv::Session& session, bool editNow);

    bool editing() const { return editing_; }
    bool outlinesShown() const { return outlines_; }
    /// The level being edited (nullptr before the edit mode was first entered).
    const LevelEdit* level() const { return edit_ ? &*edit_ : nullptr; }
    /// The panel's text ("" when it is hidden).
    std::string panelText() const;

    // EventTaker
    bool take(const rv::InputEvent& event) override;
    void beforeFrame() override;
    // Service
    void lateFrame(float dt) override;

  private:
    void enter();
    void leave();
    bool onKey(rv::Key key);
    void onPointer(const rv::InputEvent& event);
    /// Builds the active scene again from the document (on the next frame for a build-list
    /// scene).
    void rebuild();
    /// Shows a move at once, before the scene is built again at the end of the drag.
    void showMoveLive(const EditTarget& target);
    void frameLevel();
    void nextBlueprint();
    void save();
    std::optional<rv::Vec2> toLevel(rv::Vec2 screen) const;
    void updatePanel();
    void say(std::string message);

    rv::World& world_;
    OverlayLines overlay_;
    std::optional<LevelEdit> edit_;
    std::string scenePath_;
    bool editing_ = false;
    bool outlines_ = false;
    bool enterWanted_ = false, leaveWanted_ = false, rebuildWanted_ = false;
    float savedTimeScale_ = 1;
    // A drag in progress: what it moves and how far the press was from its handle.
    std::optional<EditTarget> dragging_;
    rv::Vec2 grabOffset_{0, 0};
    bool dragMoved_ = false;
    long dragMoves_ = 0, dragShown_ = 0;  // moves made, and made when last built
    double lastRebuild_ = -1;
    // Where the edit mode's view stands, chosen on entering so that it does not jump.
    rv::Vec3 viewEye_{0, 0, -20};
    float viewFov_ = 50;
    std::string message_;
    double messageUntil_ = 0;
    rv::Ref<rv::SceneObject> panel_;
    rv::Ref<rv::Label> label_;
    std::vector<rv::Ref<rv::SceneObject>> bar_;
    bool pressOnBar_ = false;
    bool pressHere_ = false;  // the pointer is held down since a press in the edit mode
};
