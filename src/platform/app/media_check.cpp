/*
 * Walks a folder for font and picture files, then loads each one to find those that fail. The
 * loaded objects are dropped at once. What remains is one problem per failed file, with its path
 * relative to the folder and the loader's own message.
 */
#include "platform/app/media_check.h"

#include <algorithm>

#include "platform/render/texture.h"
#include "platform/text/font.h"
#include "platform/text/font_library.h"

namespace rv {

std::vector<ContentProblem> checkFontsAndPictures(const std::filesystem::path& assetRoot) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(assetRoot, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto ext = it->path().extension();
        if (it->is_regular_file() && (ext == ".ttf" || ext == ".png")) files.push_back(it->path());
    }
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<ContentProblem> problems;
    for (const auto& f : files) {
        const std::string rel = std::filesystem::relative(f, assetRoot, ec).generic_string();
        std::string problem;
        const bool usable = f.extension() == ".ttf"
                                ? Font::load(f.string(), FontLibrary::kBakeSize, problem) != nullptr
                                : Texture::load(f.string(), problem) != nullptr;
        if (!usable) problems.push_back({rel, "", "", "", problem});
    }
    return problems;
}

}  // namespace rv
