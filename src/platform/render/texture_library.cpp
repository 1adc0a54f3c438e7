/*
 * Answers texture requests from a map keyed by asset path, reading the file on the first request.
 * A null entry counts as an answer too, so a path that failed is not tried again until add
 * replaces it.
 */
#include "platform/render/texture_library.h"

#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/render/texture.h"

namespace rv {

std::shared_ptr<Texture> TextureLibrary::get(std::string_view path) {
    if (path.empty()) return nullptr;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    std::string problem;
    std::shared_ptr<Texture> t;
    if (auto file = Assets::of(world_).resolve(path, problem, ".png"))
        t = Texture::load(*file, problem);
    if (t)
        t->setAssetPath(std::string(path));
    else
        Log::warning("the texture \"" + std::string(path) + "\" cannot be used: " + problem);
    textures_.emplace(std::string(path), t);  // a failure is remembered, so it warns once
    return t;
}

void TextureLibrary::add(std::string path, std::shared_ptr<Texture> texture) {
    // Done before the path is moved into the map.
    if (texture) texture->setAssetPath(path);
    textures_[std::move(path)] = std::move(texture);
}

}  // namespace rv
