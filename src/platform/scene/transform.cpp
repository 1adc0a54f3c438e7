/*
 * Computes world poses on demand from the local position, rotation and scale of a transform and
 * its parents, and edits the parent and child links. Nothing is cached: world getters walk up
 * parent_, and world setters convert back into the parent's space and store only local values.
 * Re-parenting therefore reads the world pose before it touches the links, writes it back
 * afterwards, and then lets the world refresh components if the object's active state changed.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace rv {

const std::shared_ptr<bool>& Transform::lifeToken() const {
    return owner_->lifeToken();
}

void Transform::changed() {}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
}
void Transform::setLocalRotation(Quat q) {
    // Kept at unit length, since rotation() multiplies these values without normalizing the
    // product.
    localRotation_ = glm::normalize(q);
}
Vec3 Transform::localEulerAngles() const {
    return eulerDegreesFromQuat(localRotation_);
}
void Transform::setLocalEulerAngles(Vec3 d) {
    localRotation_ = quatFromEulerDegrees(d);
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
}

// Scales first, then turns, then moves: with position (1,0,0), scale 2 and no rotation, the point
// (1,0,0) lands at (3,0,0).
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m = m * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

// Each parent's matrix goes on the left, so the nearest parent applies first and the top one last.
Mat4 Transform::localToWorld() const {
    Mat4 m = localMatrix();
    for (const Transform* p = parent_; p; p = p->parent_)
        m = p->localMatrix() * m;
    return m;
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vec3(parent_->localToWorld() * Vec4(localPosition_, 1.0f));
}

void Transform::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

void Transform::setRotation(Quat q) {
    q = glm::normalize(q);
    // Solves parent rotation * local = q for local; a parent turned 90 degrees about y and a
    // target of 120 about y leave 30.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
}

Vec3 Transform::eulerAngles() const {
    return eulerDegreesFromQuat(rotation());
}
void Transform::setEulerAngles(Vec3 d) {
    setRotation(quatFromEulerDegrees(d));
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    // Scale left over once the world rotation is taken out of the world matrix.
    const glm::mat3 m(localToWorld());
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(rotation())) * m;
    // Skew, from a turned child under an unevenly scaled parent, falls outside the diagonal and is
    // dropped.
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::inverseTransformDirection(Vec3 world) const {
    return glm::inverse(rotation()) * world;
}

Vec3 Transform::transformVector(Vec3 local) const {
    return Vec3(localToWorld() * Vec4(local, 0.0f));
}

Vec3 Transform::inverseTransformVector(Vec3 world) const {
    return Vec3(worldToLocal() * Vec4(world, 0.0f));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // isChildOf is also true for the transform itself, so it cannot become its own parent.
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = owner_->activeInHierarchy();
    Scene* scene = owner_->scene();

    detachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        owner_->scene_ = nullptr;
    } else {
        owner_->scene_ = scene;
    }
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        if (parent) {
            const Vec3 ps = parent->lossyScale();
            // A world scale of 6 under a parent of 2 gives 3 locally; a parent axis of 0 keeps the
            // world value instead of dividing.
            auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                           safeDiv(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
    }
    // Moving under or out of an inactive parent changes activity without any setter on the object.
    if (wasActive != owner_->activeInHierarchy()) owner_->world().refreshLive(*owner_);
}

Transform* Transform::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

int Transform::siblingIndex() const {
    if (!parent_) {
        const auto roots = owner_->world().roots(*owner_->scene());
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == owner_) return static_cast<int>(i);
        return 0;
    }
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after removal, so the index counts the other siblings: moving A in A, B, C to 2
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::find(std::string_view path) {
    Transform* t = this;
    while (!path.empty() && t) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Above the top level this becomes null, which ends the loop and is returned.
            t = t->parent_;
            continue;
        }
        Transform* next = nullptr;
        // The first child of that name is taken without going back: if two are called Arm and only
        // the second holds Hand, Arm/Hand finds nothing.
        for (Transform* c : t->children_)
            if (c->object().name() == part) {
                next = c;
                break;
            }
        t = next;
    }
    return t;
}

}  // namespace rv
