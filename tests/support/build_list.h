#pragma once
// The shipped build list (assets/build.json of the source tree), for tests and tools that play
// or look up the shipped scenes by their place in it. A program that includes this defines
// RIVULET_SOURCE_ASSETS (tests/CMakeLists.txt does for every test program).
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rv::test {

/// The build list's scene paths ("Scenes/Level1", ...) in order, "" for an entry that is not a
/// path; none when the file cannot be read.
inline std::vector<std::string> shippedScenes() {
    std::vector<std::string> paths;
    std::ifstream in(std::string(RIVULET_SOURCE_ASSETS) + "/build.json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_object() && list.contains("scenes") && list["scenes"].is_array())
        for (const auto& scene : list["scenes"])
            paths.push_back(scene.is_string() ? scene.get<std::string>() : "");
    return paths;
}

/// The build index of a scene path ("Scenes/Level8"), -1 when the list does not hold it.
inline int shippedBuildIndex(const std::string& scene) {
    const std::vector<std::string> paths = shippedScenes();
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i] == scene) return static_cast<int>(i);
    return -1;
}

}  // namespace rv::test
