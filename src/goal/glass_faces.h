#pragma once
// The goal glass: counts the highest trigger the water has lifted the float to, punches, changes
// its face and asks for the next goal text.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {
class Material;
class MeshRenderer;
class Texture;
}  // namespace rv
class GoalScore;
class GoalTextController;

class GlassFaces : public rv::Component {
  public:
    /// Face picture for each trigger index (texture asset paths, "Textures/Goal/Face1").
    std::vector<std::string> faces;
    rv::Ref<GoalTextController> textController;
    rv::Vec3 punchForce{0, 0, 0};
    float duration = 0.1f;
    /// Highest trigger index counted so far.
    int previousIndex = -1;

    /// Counts trigger `index` when it is higher than every one counted before.
    void FaceUpdate(int index);

    /// The glass's own material (taken on the first frame), nullptr before.
    rv::Material* mat() const;

  protected:
    void onFirstFrame() override;

  private:
    rv::Ref<rv::MeshRenderer> _renderer;
    rv::Ref<GoalScore> _goalScore;
    std::vector<std::shared_ptr<rv::Texture>> _faces;  // loaded on the first frame
};
