/*
 * Registers the level-analytics component and installs the function through which the SDKs load
 * their settings.
 */
#include "analytics/analytics_types.h"

#include "analytics/level_analytics.h"
#include "platform/assets/assets.h"
#include "platform/scene/reflection.h"
#include "platform/sdk/sdk_settings.h"

namespace Analytics {

void RegisterAnalyticsTypes(rv::TypeRegistry& registry) {
    registry.component<LevelAnalytics>("LevelAnalytics");
    // The reader outlives this call, so it captures nothing; a failed load logs its reason and
    // returns null.
    rv::setSdkSettingsReader([](rv::World& world, const std::string& path,
                                std::type_index type) -> std::shared_ptr<rv::Asset> {
        std::string problem;
        auto asset = rv::Assets::of(world).loadAsset(path, type, problem);
        if (!asset) rv::Log::warning(problem);
        return asset;
    });
}

}  // namespace Analytics
