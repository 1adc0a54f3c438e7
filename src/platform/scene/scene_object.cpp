/*
 * Answers scene and activity questions by walking up the parent chain, and passes activation
 * changes and new components on to the world.
 */
#include "platform/scene/scene_object.h"

#include "platform/scene/world.h"

namespace rv {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

Scene* SceneObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent())
        t = t->parent();
    return t->object().scene_;
}

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->object().active_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    world_->refreshLive(*this);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    // The back pointer and list entry are set before registering, because onCreate can run inside
    // registerComponent and look up components through them.
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->registerComponent(ref);
}

}  // namespace rv
