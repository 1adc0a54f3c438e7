/*
 * Looks up the three drivers once, at creation, and passes a fill and colour change on to two of
 * them. A missing driver costs only its own half of the change.
 */
#include "goal/liquid.h"

#include "goal/fill_amount.h"
#include "goal/fill_color.h"
#include "goal/wobble.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"

void Liquid::onCreate() {
    // The leading :: is needed because inside Liquid the plain name means its accessor.
    _wobble.reset(getComponent<::Wobble>());
    _fillColor.reset(getComponent<::FillColor>());
    _fillAmount.reset(getComponent<::FillAmount>());
}

void Liquid::SetFillAndColor(float fill, rv::Color color) {
    if (::FillAmount* f = _fillAmount.get())
        f->Set(fill, false);
    else
        rv::Log::warning(displayName() + ": no FillAmount on this object; the fill stays");
    if (::FillColor* c = _fillColor.get())
        c->Set(color, false);
    else
        rv::Log::warning(displayName() + ": no FillColor on this object; the colour stays");
}
