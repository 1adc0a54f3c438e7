#pragma once
// A flat picture in the scene, facing the camera's plane, tinted by a colour. Shown while the
// component is enabled (and its object active).
#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/render/scene_drawable.h"
#include "platform/scene/component.h"

namespace rv {

class Texture;

class SpriteRenderer : public Component, public SceneDrawable {
  public:
    /// Tint multiplied with the picture; alpha fades it.
    Color color = Color::white();
    const Color& getColor() const { return color; }
    void setColor(const Color& c) { color = c; }

    /// Asset path of the picture ("Textures/Dot"); none draws a plain rectangle.
    std::string sprite;
    /// A picture set in code, used before `sprite`.
    std::shared_ptr<Texture> texture;
    /// Size in world units before the object's scale.
    Vec2 size{1, 1};
    /// Higher orders draw on top of lower ones whatever their distance.
    int order = 0;

    bool drawVisible() const override { return isActiveAndEnabled(); }
    Vec3 drawPosition() const override;
    int drawOrder() const override { return order; }
    void draw(SceneDrawContext& context) override;
};

}  // namespace rv
