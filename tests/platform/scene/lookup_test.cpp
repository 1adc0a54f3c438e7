// Finding components on an object, below it, above it, and everywhere.
#include <gtest/gtest.h>

#include "platform/scene/reflection.h"
#include "scene_test_support.h"

namespace {

struct Marker : rv::Component {
    int id = 0;
};
struct Other : rv::Component {};

TEST(LookupTest, BelowAboveAndEverywhere) {
    rv::World world;
    rv::SceneObject& root = world.createObject("Root");
    rv::SceneObject& a = world.createObject("A");
    rv::SceneObject& b = world.createObject("B");
    // The chain becomes Root > A > B, with Marker only at the bottom and Other only in the middle,
    // so the searches below must cross levels to find them.
    a.transform().setParent(&root.transform());
    b.transform().setParent(&a.transform());
    b.addComponent<Marker>().id = 2;
    a.addComponent<Other>();

    // getComponent looks at the object alone; the Marker sits two levels down and does not count.
    EXPECT_EQ(root.getComponent<Marker>(), nullptr);
    // ASSERT stops the test here on null, because the next line dereferences the result.
    ASSERT_NE(root.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Marker>()->id, 2);
    // B has no Other of its own, so the answer comes from A one level up; Root finds none, since
    // its Other is below it.
    EXPECT_NE(b.getComponentInParent<Other>(), nullptr);
    EXPECT_EQ(root.getComponentInParent<Other>(), nullptr);

    a.setActive(false);  // inactive subtrees are skipped unless asked
    // B's own active flag was not touched: it is hidden because its parent A is inactive.
    EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root.getComponentInChildren<Marker>(true), nullptr);
    EXPECT_TRUE(world.findAll<Marker>().empty());
    EXPECT_EQ(world.findAll<Marker>(true).size(), 1u);
    EXPECT_EQ(world.find("B"), nullptr);
    a.setActive(true);
    EXPECT_EQ(world.find("B"), &b);
}

TEST(LookupTest, CopiesCarryRegisteredFieldsAndPointInsideThemselves) {
    struct Linked : rv::Component {
        int value = 0;
        rv::Ref<rv::SceneObject> target;
    };
    // Both fields are registered before instantiate runs, which is what lets the copy carry them
    // over.
    rv::TypeRegistry::global()
        .component<Linked>("TestLinked")
        .field("value", &Linked::value)
        .field("target", &Linked::target);
    rv::World world;
    rv::SceneObject& outside = world.createObject("Outside");
    rv::SceneObject& original = world.createObject("Original");
    rv::SceneObject& part = world.createObject("Part");
    part.transform().setParent(&original.transform());
    part.transform().setLocalPosition({1, 2, 3});
    Linked& inner = original.addComponent<Linked>();
    inner.value = 7;
    // The two references cover both cases: this one points into the copied subtree, the one on the
    // part points out of it.
    inner.target.reset(&part);
    Linked& outer = part.addComponent<Linked>();
    outer.target.reset(&outside);

    // Quat takes w first, so (1, 0, 0, 0) is no rotation.
    rv::SceneObject& copy = world.instantiate(original, {5, 0, 0}, rv::Quat(1, 0, 0, 0));
    EXPECT_EQ(copy.transform().position(), rv::Vec3(5, 0, 0));
    Linked* copiedInner = copy.getComponent<Linked>();
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_EQ(copiedInner->value, 7);
    rv::Transform* copiedPart = copy.transform().child(0);
    ASSERT_NE(copiedPart, nullptr);
    EXPECT_EQ(copiedInner->target.get(), &copiedPart->object());  // inside: the copy's part
    EXPECT_EQ(copiedPart->object().getComponent<Linked>()->target.get(),
              &outside);  // outside: kept
    // The (5, 0, 0) moves only the copy's root; a child keeps its offset from its parent.
    EXPECT_EQ(copiedPart->localPosition(), rv::Vec3(1, 2, 3));
}

}  // namespace
