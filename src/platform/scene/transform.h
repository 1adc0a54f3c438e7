#pragma once
// The pose of a scene object in its parent's space, and the hierarchy of scene objects.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace rv {

class SceneObject;

/// Layout of a user-interface object inside its parent rectangle (screen space, pixels at the
/// canvas's reference size). Anchors are fractions of the parent rectangle.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
};

/// Every scene object has exactly one transform. Positions are in world units, rotations are
/// quaternions (with degree-based Euler helpers), and the world pose goes through every parent's
/// position, rotation and scale.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    const std::shared_ptr<bool>& lifeToken() const;

    // Local pose (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    // World pose.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    void setPositionAndRotation(Vec3 p, Quat q);
    /// The world scale as far as a scale can be read off a matrix that may be skewed.
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    /// Local point to world point, through every parent's scale.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    /// Directions turn but do not scale; vectors turn and scale.
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const;
    Vec3 transformVector(Vec3 local) const;
    Vec3 inverseTransformVector(Vec3 world) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parent (nullptr: to the top level of the object's scene). With keepWorldPose the world
    /// position, rotation and (as far as possible) scale stay; without it the local pose stays.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child i in sibling order; nullptr when i is out of range.
    Transform* child(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform* root();
    /// True if this is `other` or lies below it.
    bool isChildOf(const Transform& other) const;
    /// The first descendant along a path of names such as "Arm/Hand" ("" or "." is this one).
    Transform* find(std::string_view path);

    // User-interface layout; only objects made as user-interface objects carry one.
    bool isRect() const { return rect_ != nullptr; }
    RectLayout* rect() { return rect_.get(); }
    const RectLayout* rect() const { return rect_.get(); }
    void makeRect() {
        if (!rect_) rect_ = std::make_unique<RectLayout>();
    }

  private:
    friend class SceneObject;
    friend class World;
    void detachFromParent();
    void changed();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::unique_ptr<RectLayout> rect_;
};

}  // namespace rv
