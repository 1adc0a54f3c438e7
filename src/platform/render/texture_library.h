#pragma once
// PNG textures by asset path ("Textures/Dots" is assets/Textures/Dots.png), shared by everything
// that names them and loaded once a world.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/world.h"

namespace rv {

class Texture;

class TextureLibrary : public Service {
  public:
    explicit TextureLibrary(World& world) : world_(world) {}
    static TextureLibrary& of(World& world) { return world.service<TextureLibrary>(); }

    /// The texture at `path`; nullptr (with one warning per path) when it cannot be read or the
    /// path leaves the asset folder.
    std::shared_ptr<Texture> get(std::string_view path);
    /// Makes a texture made in code known by `path`.
    void add(std::string path, std::shared_ptr<Texture> texture);

  private:
    World& world_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace rv
