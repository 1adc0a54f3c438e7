#pragma once
// The SDKs' own configuration: settings assets that ship with the game, and how the SDKs find
// them without depending on the asset loader.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/scene/asset.h"

namespace rv {

class World;

/// The game-analytics SDK's keys. They ship as placeholders and are never logged or recorded.
class StatsSdkSettings : public Asset {
  public:
    static constexpr const char* kPath = "Settings/StatsSdkSettings";
    std::string gameKey;
    std::string secretKey;
};

/// The social-network SDK's application identity and how its initialisation behaves here.
class SocialSdkSettings : public Asset {
  public:
    static constexpr const char* kPath = "Settings/SocialSdkSettings";
    std::string appId;
    /// Never logged or recorded.
    std::string clientToken;
    /// Frames between starting the initialisation and its completion callback (at least 1).
    int initializationFrames = 3;
    /// Makes every initialisation complete unsuccessfully (tests of the failure path).
    bool failInitialization = false;
    /// Makes the first this many initialisations of a run complete unsuccessfully, the later ones
    /// as the rest of these settings say (tests of a retry after a failure).
    int failFirstInitializations = 0;
};

/// Reads the settings asset at an asset path as the given type; nullptr when it cannot.
using SdkSettingsReader =
    std::function<std::shared_ptr<Asset>(World& world, const std::string& path, std::type_index)>;

/// Installs how the SDKs read their settings (the program hands in its asset loader). Without a
/// reader, settings must be handed to each SDK with its configure().
void setSdkSettingsReader(SdkSettingsReader reader);

/// The settings of type T at `path` through the installed reader; nullptr without one.
template <class T>
std::shared_ptr<T> readSdkSettings(World& world, const std::string& path);

namespace detail {
std::shared_ptr<Asset> readSdkSettings(World& world, const std::string& path, std::type_index t);
}

template <class T>
std::shared_ptr<T> readSdkSettings(World& world, const std::string& path) {
    return std::dynamic_pointer_cast<T>(
        detail::readSdkSettings(world, path, std::type_index(typeid(T))));
}

}  // namespace rv
