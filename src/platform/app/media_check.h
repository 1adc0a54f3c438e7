#pragma once
// The fonts and pictures under the asset folder, read as the game reads them.
#include <filesystem>
#include <vector>

#include "platform/assets/assets.h"

namespace rv {

/// Every .ttf and .png under `assetRoot` that the game could not use, named by file.
std::vector<ContentProblem> checkFontsAndPictures(const std::filesystem::path& assetRoot);

}  // namespace rv
