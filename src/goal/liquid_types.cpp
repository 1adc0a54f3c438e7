/*
 * Registers the liquid components, with one helper for the timing that the fill and colour drivers
 * both inherit.
 */
#include "goal/liquid_types.h"

#include "goal/fill_amount.h"
#include "goal/fill_color.h"
#include "goal/liquid.h"
#include "goal/wobble.h"
#include "platform/scene/reflection.h"

namespace {

// The authored timing of either driver of a container's material.
template <class T>
void liquidTweenFields(rv::TypeBuilder<T> b) {
    // These member pointers fit T only while it derives from LiquidTween.
    b.field("duration", &LiquidTween::duration)
        .field("delay", &LiquidTween::delay)
        .field("ease", &LiquidTween::ease);
}

}  // namespace

void RegisterLiquidTypes(rv::TypeRegistry& r) {
    liquidTweenFields(r.component<FillAmount>("FillAmount"));
    liquidTweenFields(r.component<FillColor>("FillColor"));
    r.component<Wobble>("Wobble")
        .field("MaxWobble", &Wobble::MaxWobble)
        .field("WobbleSpeed", &Wobble::WobbleSpeed)
        .field("Recovery", &Wobble::Recovery);
    // No fields are needed: Liquid finds its drivers on its own object.
    r.component<Liquid>("Liquid");
}
