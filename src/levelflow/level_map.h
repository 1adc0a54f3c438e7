#pragma once
// The map of all levels in build order: a button a level with its number and its best score as
// stars; a level opens once the one before it has been completed (level 1 always), and tapping
// an open one loads it through the level loader. After the last level the map opens by itself,
// saying every level is finished.
#include <memory>
#include <string>

#include "platform/assets/assets.h"
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {
class Label;
class Transform;
}  // namespace rv

/// One level's button on the map: a click loads its level.
class LevelMapButton : public rv::Component {
  public:
    int buildIndex = 1;

    LevelMapButton();
    /// Loads the level (through the loader's specific-level load, so its reports stay right).
    void Open();
};

class LevelMap : public rv::Component {
  public:
    /// One level's button: an image and a Button, a LevelMapButton, a "Number" label and a
    /// "Stars" row of four images.
    std::shared_ptr<rv::TemplateAsset> buttonTemplate;
    /// Where the buttons go, in rows of `columns`, `spacing` canvas units apart.
    rv::Ref<rv::Transform> grid;
    int columns = 3;
    rv::Vec2 spacing{170, 170};
    /// The line under the title: `finishedText` after the last level, else empty.
    rv::Ref<rv::Label> note;
    std::string finishedText = "You finished every level!";
    rv::Color openColor = rv::Color(0.17f, 0.71f, 0.56f, 1.0f);
    rv::Color lockedColor = rv::Color(0.62f, 0.66f, 0.74f, 1.0f);
    rv::Color starOn = rv::Color(1.0f, 0.79f, 0.2f, 1.0f);
    rv::Color starOff = rv::Color(1.0f, 1.0f, 1.0f, 0.35f);

    LevelMap();
    /// Shows the map (its first child) with the buttons as the save has them now.
    void Open(bool finishedAll = false);
    void Close();
    bool IsOpen() const;
    /// The button of the level at `buildIndex`, once the map has been opened.
    LevelMapButton* ButtonOf(int buildIndex) const;

  protected:
    void onFirstFrame() override;

  private:
    void Build();
    void Refresh();
    bool _built = false;
};
