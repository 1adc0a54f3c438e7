#include "levelflow/levelflow_types.h"

#include "analytics/analytics_types.h"
#include "levelflow/level_loader.h"
#include "levelflow/loader.h"
#include "levelflow/loading_screen.h"
#include "platform/scene/reflection.h"
#include "platform/scene/type_names.h"

void RegisterLevelFlowTypes(rv::TypeRegistry& registry) {
    Analytics::RegisterAnalyticsTypes(registry);
    registry.component<LevelLoader>("LevelLoader");
    registry.component<LoadingScreen>("LoadingScreen")
        .field("levelLoadDelay", &LoadingScreen::levelLoadDelay);
    // Made by code only, never placed in a scene: a readable name for the log is enough.
    rv::registerTypeName(typeid(Loader::LoadingRunner), "LoadingRunner");
}
