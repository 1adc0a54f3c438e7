#pragma once
// Colour themes of a level: a background picture with its tint, and the ground's main and glow
// colours; the list of them is one settings asset ("Settings/ThemeSettings").
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/asset.h"

/// One theme of the list.
struct Themes {
    /// Texture asset path of the background picture ("" for none: the tint alone).
    std::string bgTexture;
    rv::Color bgColor = rv::Color::white();
    /// Main colour of the ground material.
    rv::Color groundColor = rv::Color::white();
    /// Glow colour of the ground material ("_EmissionColor"); may be far above 1.
    rv::Color groundEmissionColor{22, 29, 12, 1};
};

/// The themes a ThemesHandler picks from, by index.
class ThemesSO : public rv::Asset {
  public:
    static constexpr const char* kDefaultPath = "Settings/ThemeSettings";
    std::vector<Themes> themes;
};
