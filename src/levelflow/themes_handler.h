#pragma once
// Applies one theme to a level on its first frame: the one the level author chose, or one drawn
// at random.
#include <memory>

#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

class ThemesSO;
namespace rv {
class Image;
class Material;
class MeshRenderer;
}  // namespace rv

class ThemesHandler : public rv::Component {
  public:
    /// The "_EmissionColor" property that receives a theme's glow colour.
    static constexpr const char* kEmissionProperty = "_EmissionColor";

    /// The theme list in use.
    std::shared_ptr<ThemesSO> themes;
    /// Receives the theme's background picture and tint.
    rv::Ref<rv::Image> bgImage;
    /// The ground's shared material: every renderer that shares it shows the theme.
    std::shared_ptr<rv::Material> groundMaterial;
    /// The ground mesh, whose own material copy receives the ground colours too.
    rv::Ref<rv::MeshRenderer> groundMesh;
    /// Draw the theme at random on the first frame instead of using `index`.
    bool randomTheme = false;
    /// The theme to apply; a random draw overwrites it.
    int index = 0;

  protected:
    void onFirstFrame() override;

  private:
    void SetTheme(int i);
};
