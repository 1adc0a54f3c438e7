/*
 * Describes the two SDK settings assets to the type registry, tying a text name to each field's
 * member.
 */
#include "platform/sdk/sdk_types.h"

#include "platform/scene/reflection.h"
#include "platform/sdk/sdk_settings.h"

namespace rv {

// The names are plain strings, so renaming a C++ member does not rename the field that settings
// files are matched against.
void registerSdkTypes(TypeRegistry& r) {
    r.asset<StatsSdkSettings>("StatsSdkSettings")
        .field("gameKey", &StatsSdkSettings::gameKey)
        .field("secretKey", &StatsSdkSettings::secretKey);
    r.asset<SocialSdkSettings>("SocialSdkSettings")
        .field("appId", &SocialSdkSettings::appId)
        .field("clientToken", &SocialSdkSettings::clientToken)
        .field("initializationFrames", &SocialSdkSettings::initializationFrames)
        .field("failInitialization", &SocialSdkSettings::failInitialization)
        .field("failFirstInitializations", &SocialSdkSettings::failFirstInitializations);
}

}  // namespace rv
