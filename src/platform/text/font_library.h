#pragma once
// The fonts of a world, by asset path. The game ships DejaVu Sans in assets/Fonts; when a font
// file is missing there, the system's copy of the same family is used instead.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/world.h"

namespace rv {

class Font;

class FontLibrary : public Service {
  public:
    /// What labels use unless they name another font.
    static constexpr const char* kDefaultFont = "Fonts/DejaVuSans";
    /// Where Debian's fonts-dejavu-core puts it.
    static constexpr const char* kSystemFallback =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Pixel size fonts are baked at; labels scale from it.
    static constexpr float kBakeSize = 48.0f;

    explicit FontLibrary(World& world) : world_(world) {}
    static FontLibrary& of(World& world) { return world.service<FontLibrary>(); }

    /// The font at `path` ("" for the default); nullptr (one warning per path) when neither it
    /// nor the fallback can be read.
    const Font* get(std::string_view path = {});

  private:
    World& world_;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
};

}  // namespace rv
