#pragma once
// The loading scene's progress bar: fills over the loading screen's wait, then with the load.
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

class LoadingScreen;

class LoadingBar : public rv::Component {
  public:
    /// The bar's fill: a user-interface object whose right anchor follows the progress.
    rv::Ref<rv::Transform> fill;
    /// The loading screen whose wait the bar shows (found in the scene when empty).
    rv::Ref<LoadingScreen> loadingScreen;

    /// 0 .. 1: the wait's share first (up to 0.9), then the load's.
    float Progress() const { return _progress; }

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    float _elapsed = 0;
    float _progress = 0;
};
