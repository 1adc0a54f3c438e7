#pragma once

namespace rv {
class TypeRegistry;
}

namespace Analytics {

/// Registers LevelAnalytics and the SDKs' settings assets, and lets the SDKs read their settings
/// through the asset loader.
void RegisterAnalyticsTypes(rv::TypeRegistry& registry);

}  // namespace Analytics
