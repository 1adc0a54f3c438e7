#pragma once
// A liquid container's three drivers in one place: its fill, its colour and its slosh.
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

class FillAmount;
class FillColor;
class Wobble;

class Liquid : public rv::Component {
  public:
    ::Wobble* Wobble() const { return _wobble.get(); }
    ::FillAmount* FillAmount() const { return _fillAmount.get(); }
    ::FillColor* FillColor() const { return _fillColor.get(); }

    /// Animates the fill and the colour together, each with its own timing.
    void SetFillAndColor(float fill, rv::Color color);

  protected:
    void onCreate() override;

  private:
    rv::Ref<::Wobble> _wobble;
    rv::Ref<::FillAmount> _fillAmount;
    rv::Ref<::FillColor> _fillColor;
};
