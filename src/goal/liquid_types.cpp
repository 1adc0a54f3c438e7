#include "goal/liquid_types.h"

#include "goal/fill_amount.h"
#include "goal/fill_color.h"
#include "goal/liquid.h"
#include "goal/wobble.h"
#include "platform/scene/reflection.h"

void RegisterLiquidTypes(rv::TypeRegistry& r) {
    r.component<FillAmount>("FillAmount")
        .field("duration", &FillAmount::duration)
        .field("delay", &FillAmount::delay)
        .field("ease", &FillAmount::ease);
    r.component<FillColor>("FillColor")
        .field("duration", &FillColor::duration)
        .field("delay", &FillColor::delay)
        .field("ease", &FillColor::ease);
    r.component<Wobble>("Wobble")
        .field("MaxWobble", &Wobble::MaxWobble)
        .field("WobbleSpeed", &Wobble::WobbleSpeed)
        .field("Recovery", &Wobble::Recovery);
    r.component<Liquid>("Liquid");
}
