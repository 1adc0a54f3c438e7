#pragma once
// A world with a few shapes, and a component that records its trigger entries.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace physicstest {

struct PhysicsFixture : ::testing::Test {
    PhysicsFixture() { rv::Log::setEcho(false); }

    rv::World world;
    rv::PhysicsWorld& physics = rv::PhysicsWorld::of(world);

    rv::SceneObject& object(const char* name, rv::Vec3 position, int layer = 0) {
        rv::SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.setLayer(layer);
        return o;
    }
    rv::BoxCollider& box(const char* name, rv::Vec3 position, rv::Vec3 size = {1, 1, 1},
                         int layer = 0) {
        auto& b = object(name, position, layer).addComponent<rv::BoxCollider>();
        b.size = size;
        return b;
    }
    rv::SphereCollider& sphere(const char* name, rv::Vec3 position, float radius = 0.5f) {
        auto& s = object(name, position).addComponent<rv::SphereCollider>();
        s.radius = radius;
        return s;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.physicsStep();
    }
    /// Distance to the first hit along the ray, or -1 when nothing is hit.
    float rayDistance(rv::Vec3 origin, rv::Vec3 direction, float maxDistance = 100) {
        rv::RaycastHit hit;
        return physics.raycast(origin, direction, maxDistance, hit) ? hit.distance : -1.0f;
    }
};

/// Counts the trigger entries its object hears, by the other collider.
class EntryLog : public rv::Component {
  public:
    std::vector<rv::Collider*> entries;

  protected:
    void onTriggerEnter(rv::Collider& other) override { entries.push_back(&other); }
};

}  // namespace physicstest
