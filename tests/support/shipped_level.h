#pragma once
// Options that play one of the shipped levels headless, as the level tests and the props tests
// that need a whole level start them.
#include <filesystem>
#include <string>

#include "platform/app/options.h"
#include "support/build_list.h"

namespace rv::test {

/// Headless options that start the shipped scene `scene` ("Scenes/Level8") with a fresh save
/// in `data` (emptied here), on desktop or with the phone set-up on an upright phone screen.
inline Options shippedLevelOptions(const std::string& scene, const std::filesystem::path& data,
                                   bool phone = false) {
    Options options;
    options.headless = true;
    options.assetDir = RIVULET_SOURCE_ASSETS;
    options.start = shippedBuildIndex(scene);
    if (phone) {
        options.width = 390;
        options.height = 844;
        options.overrides.push_back({"Settings/GameSettings", "mobileBuild", "true"});
    }
    std::filesystem::remove_all(data);
    options.dataDir = data.string();
    return options;
}

}  // namespace rv::test
