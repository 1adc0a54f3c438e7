/*
 * Looks a font up by path in a cache the library owns, loading it on the first request and trying
 * the system copy when that fails.
 */
#include "platform/text/font_library.h"

#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/text/font.h"

namespace rv {

const Font* FontLibrary::get(std::string_view path) {
    if (path.empty()) path = kDefaultFont;
    if (auto it = fonts_.find(path); it != fonts_.end()) return it->second.get();
    std::string problem;
    std::unique_ptr<Font> font;
    if (auto file = Assets::of(world_).resolve(path, problem, ".ttf"))
        font = Font::load(file->string(), kBakeSize, problem);
    if (!font) {
        std::string fallbackProblem;
        font = Font::load(kSystemFallback, kBakeSize, fallbackProblem);
        if (!font)
            Log::warning("the font \"" + std::string(path) + "\" cannot be used: " + problem +
                         "; nor the system's: " + fallbackProblem);
    }
    // Taken before the move empties font. A null result is cached too, so a failed path is neither
    // loaded nor warned about again.
    const Font* f = font.get();
    fonts_.emplace(std::string(path), std::move(font));
    return f;
}

}  // namespace rv
