#include "goal/goal_types.h"

#include "goal/fluid_setup.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/scene/reflection.h"

void RegisterGoalTypes(rv::TypeRegistry& r) {
    r.component<BlueprintMobileBuild>("BlueprintMobileBuild")
        .field("settings", &BlueprintMobileBuild::settings)
        .field("origExtraLarge", &BlueprintMobileBuild::origExtraLarge)
        .field("origLarge", &BlueprintMobileBuild::origLarge)
        .field("origMedium", &BlueprintMobileBuild::origMedium)
        .field("origSmall1", &BlueprintMobileBuild::origSmall1)
        .field("origSmall2", &BlueprintMobileBuild::origSmall2)
        .field("mobileExtraLarge", &BlueprintMobileBuild::mobileExtraLarge)
        .field("mobileLarge", &BlueprintMobileBuild::mobileLarge)
        .field("mobileMedium", &BlueprintMobileBuild::mobileMedium)
        .field("mobileSmall1", &BlueprintMobileBuild::mobileSmall1)
        .field("mobileSmall2", &BlueprintMobileBuild::mobileSmall2);
    r.component<WaterCollision>("WaterCollision")
        .field("enableBubbleCollision", &WaterCollision::enableBubbleCollision);
    r.component<Emitter>("Emitter");
}
