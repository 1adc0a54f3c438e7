#pragma once
// Materials: a shader by name, a render queue, and named colour, float and texture properties.
// Authored as asset files ("Materials/Ground"):
//   { "type": "Material", "shader": "Standard", "renderQueue": 2000,
//     "properties": { "_Color": [0.4, 0.3, 0.2, 1], "_Glossiness": 0.3,
//                     "_MainTex": "Textures/Dots" } }
// A property's value says its kind: a number is a float, a list or "#rrggbb" a colour, any other
// text the asset path of a PNG texture.
#include <map>
#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/scene/asset.h"
#include "platform/scene/reflection.h"

namespace rv {

class Texture;

/// Queues below this draw opaque (front to back, depth written); from it on, blended, back to
/// front.
inline constexpr int kTransparentQueue = 3000;

struct MaterialProperties {
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    /// Asset paths of textures not yet loaded, by property.
    std::map<std::string, std::string, std::less<>> texturePaths;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
};

class Material : public Asset {
  public:
    /// "Standard" (lit by the scene's light), "Unlit" (colour as is), or "Liquid": the mesh
    /// filled up to a level, coloured "_Tint". "_FillAmount" places the level at that fraction of
    /// the object's height (its y axis in world units: 0 its bottom, 1 its top, for meshes that
    /// span -0.5..0.5 like the built-in shapes), measured up from the object's origin in world
    /// space, so the level stays level when the object turns. "_WobbleX" and "_WobbleZ" lean it:
    /// the level rises by that much per world unit along x and z. Nothing shows above the level.
    std::string shader = "Standard";
    /// 2000 opaque; 3000 and above transparent.
    int renderQueue = 2000;
    MaterialProperties properties;

    Material() = default;
    /// A copy is a new material with the same shader, queue and properties.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    bool transparent() const { return renderQueue >= kTransparentQueue; }

    /// The main colour ("_Color"; white when unset).
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }

    bool hasProperty(std::string_view name) const;
    /// A colour property; white when unset.
    Color getColor(std::string_view name) const;
    void setColor(std::string_view name, const Color& c);
    /// A float property; 0 when unset.
    float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    /// A texture property (loaded by the renderer from its path on first draw); nullptr when unset.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture);
    /// The asset path a texture property was authored with ("" when none).
    std::string texturePath(std::string_view name) const;
};

template <>
struct FieldCodec<MaterialProperties> {
    static bool read(const Json& v, MaterialProperties& out, ReadContext& ctx);
    static void copy(const MaterialProperties& from, MaterialProperties& to, const ObjectMap&) {
        to = from;
    }
    static Json write(const MaterialProperties& value);
    static std::string typeName() { return "named properties: numbers, colours, texture paths"; }
    static Json schema();
};

}  // namespace rv
