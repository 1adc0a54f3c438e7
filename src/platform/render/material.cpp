/*
 * Stores a material's named properties in one map per kind and converts them from and to JSON,
 * where the form of a value picks its map. Textures have two maps: read() fills in paths, while
 * setTexture() stores a loaded texture and drops the path. The getters fall back to a default
 * instead of failing, so hasProperty() is the way to tell an unset property from one that holds
 * the default.
 */
#include "platform/render/material.h"

#include "platform/render/texture.h"

namespace rv {

bool Material::hasProperty(std::string_view name) const {
    return properties.colors.count(name) || properties.floats.count(name) ||
           properties.textures.count(name) || properties.texturePaths.count(name);
}

Color Material::getColor(std::string_view name) const {
    auto it = properties.colors.find(name);
    return it == properties.colors.end() ? Color::white() : it->second;
}

void Material::setColor(std::string_view name, const Color& c) {
    properties.colors[std::string(name)] = c;
}

float Material::getFloat(std::string_view name) const {
    auto it = properties.floats.find(name);
    return it == properties.floats.end() ? 0.0f : it->second;
}

void Material::setFloat(std::string_view name, float value) {
    properties.floats[std::string(name)] = value;
}

// A property that has only a path so far also gives nullptr here; texturePath() tells the two
// cases apart.
std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
    auto it = properties.textures.find(name);
    return it == properties.textures.end() ? nullptr : it->second;
}

// The path goes away so that it cannot contradict the new texture. As write() saves paths and not
// loaded textures, the property is then left out of the saved JSON.
void Material::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    properties.texturePaths.erase(std::string(name));
    properties.textures[std::string(name)] = std::move(texture);
}

std::string Material::texturePath(std::string_view name) const {
    auto it = properties.texturePaths.find(name);
    return it == properties.texturePaths.end() ? std::string() : it->second;
}

// Adds to what `out` already holds. A bad property is reported and skipped while the loop goes on,
// so one read reports each bad property and still keeps the good ones.
bool FieldCodec<MaterialProperties>::read(const Json& v, MaterialProperties& out,
                                          ReadContext& ctx) {
    if (!v.is_object()) {
        ctx.error("expected an object of named properties, found " + detail::describe(v));
        return false;
    }
    bool ok = true;
    for (const auto& [name, value] : v.items()) {
        if (value.is_number()) {
            out.floats[name] = value.get<float>();
        } else if (value.is_array() ||
                   (value.is_string() && value.get<std::string>().rfind("#", 0) == 0)) {
            // A leading "#" commits the text to being a colour: if it does not parse, the read
            // fails rather than taking it for a texture path.
            Color c;
            if (FieldCodec<Color>::read(value, c, ctx))
                out.colors[name] = c;
            else
                ok = false;
        } else if (value.is_string() && !value.get<std::string>().empty()) {
            out.texturePaths[name] = value.get<std::string>();
        } else {
            ctx.error("property \"" + name +
                      "\" must be a number, a colour or a texture path, not " +
                      detail::describe(value));
            ok = false;
        }
    }
    return ok;
}

// Should a name be in more than one map, the later loop overwrites the earlier: a path wins over a
// colour, a colour over a float.
Json FieldCodec<MaterialProperties>::write(const MaterialProperties& value) {
    Json out = Json::object();
    for (const auto& [name, f] : value.floats)
        out[name] = detail::floatJson(f);
    for (const auto& [name, c] : value.colors)
        out[name] = FieldCodec<Color>::write(c);
    for (const auto& [name, path] : value.texturePaths)
        out[name] = path;
    return out;
}

Json FieldCodec<MaterialProperties>::schema() {
    return {{"type", "object"},
            {"additionalProperties",
             {{"anyOf", Json::array({{{"type", "number"}},
                                     FieldCodec<Color>::schema(),
                                     {{"type", "string"}, {"minLength", 1}}})}}}};
}

}  // namespace rv
