#pragma once
// The drag handles: one sprite on every control point of the ground splines, popped up while its
// point is held.
#include <memory>
#include <vector>

#include "ground/settings_so.h"
#include "platform/assets/assets.h"
#include "platform/scene/component.h"
#include "platform/spline/spline_control_point.h"
#include "platform/tween/ease.h"

namespace rv {
class TweenEngine;
}

class SplineIcons : public rv::Component {
  public:
    /// The points the handles follow, in global point order; shared with the touch control.
    std::shared_ptr<std::vector<rv::SplineControlPoint>> splinePoints =
        std::make_shared<std::vector<rv::SplineControlPoint>>();
    std::shared_ptr<SettingsSO> settings;
    /// The handle template: a sprite (with a collider on the handle layer when handles are
    /// picked by ray).
    std::shared_ptr<rv::TemplateAsset> splineIcon;
    /// Added to the x of global point 0's handle.
    float lastPointXOffset = -1.0f;

    // Popup
    float upscale = 1.5f;
    float duration = 0.2f;
    rv::Color color = rv::Color::white();
    rv::Ease ease = rv::Ease::OutBack;

    /// Global indices whose handles stay hidden.
    std::vector<int> immovablePoints;
    /// Handles are drawn at least this many points across on screen (a CSS pixel in a browser),
    /// so that a thumb finds them however far back the view stands; 0 leaves them as authored.
    float minScreenSize = 24.0f;

    /// One handle per point; records the resting size and colour.
    void InitializeIcons();
    /// Places every handle on its point and sets its visibility.
    void SetIconPosition();
    void SetSplinePosition(const std::vector<rv::SplineControlPoint>& points);
    /// Handle `index` grows to the resting size × upscale and turns to `color`.
    void SizeIncrease(int index);
    /// Handle `index` goes back to its resting size and colour.
    void SizeDecrease(int index);

    rv::Vec3 OrigSize() const { return _origSize * _screenFit; }
    rv::Color OrigColor() const { return _origColor; }

  protected:
    void onFrame() override;

  private:
    static void stopTweens(rv::TweenEngine& tweens, rv::Transform& handle);
    /// How much the handles must grow to stand minScreenSize points across now (at least 1).
    float ScreenFit() const;

    rv::Vec3 _origSize{1, 1, 1};
    rv::Color _origColor = rv::Color::white();
    /// The growth in force, and the handle that is popped (-1 for none).
    float _screenFit = 1.0f;
    int _popped = -1;
};
