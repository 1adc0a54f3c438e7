#pragma once
// The build list: the scenes of the game in order (index 0 the loading scene, then the levels,
// last "UI"), read from "build.json" in the asset folder: { "scenes": ["Scenes/Loading", ...] }.
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/scene/scene_manager.h"

namespace rv {

class BuildListSource : public SceneSource {
  public:
    /// Reads the list; problems are appended (and the list may then be shorter).
    BuildListSource(World& world, std::vector<ContentProblem>& problems);

    int count() const override { return static_cast<int>(paths_.size()); }
    /// A scene's name is its file's name: "Scenes/UI" is the scene "UI".
    std::string name(int buildIndex) const override;
    std::string path(int buildIndex) const override;
    const std::vector<std::string>& paths() const { return paths_; }
    void build(World& world, Scene& scene, int buildIndex) override;

    /// Builds a scene, collecting its problems instead of logging them.
    static void buildInto(World& world, Scene& scene, const std::string& path,
                          std::vector<ContentProblem>& problems);

  private:
    [[maybe_unused]] World& world_;
    std::vector<std::string> paths_;
};

/// Checks every scene of the build list and every template and settings asset under the asset
/// folder without running anything; returns every problem found.
std::vector<ContentProblem> checkContent(const std::filesystem::path& assetRoot);

}  // namespace rv
