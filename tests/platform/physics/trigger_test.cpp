// Trigger entries: once per entry, to both sides, and only when a body is involved.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using physicstest::EntryLog;
using physicstest::PhysicsFixture;

struct TriggerTest : PhysicsFixture {
    TriggerTest() {
        zone.isTrigger = true;
        zoneLog = &zone.object().addComponent<EntryLog>();
        rv::SceneObject& o = object("Mover", {-3, 0, 0});
        body = &o.addComponent<rv::Rigidbody>();
        body->isKinematic = true;
        mover = &o.addComponent<rv::SphereCollider>();
        moverLog = &o.addComponent<EntryLog>();
    }
    // Moves the body there over one step.
    void moveTo(float x) {
        body->movePosition({x, 0, 0});
        steps(1);
    }

    rv::BoxCollider& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    EntryLog* zoneLog = nullptr;
    rv::Rigidbody* body = nullptr;
    rv::SphereCollider* mover = nullptr;
    EntryLog* moverLog = nullptr;
};

TEST_F(TriggerTest, ReportsEachEntryOnceToBothObjects) {
    struct Stage {
        const char* name;
        float x;
        size_t entries;
    };
    const Stage stages[] = {
        {"outside", -3, 0}, {"enters", -1.2f, 1}, {"deep inside", 0, 1}, {"stays", 0.3f, 1},
        {"leaves", 3, 1},   {"still out", 4, 1},  {"comes back", 0, 2},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        moveTo(s.x);
        ASSERT_EQ(zoneLog->entries.size(), s.entries);
        ASSERT_EQ(moverLog->entries.size(), s.entries);
    }
    EXPECT_EQ(zoneLog->entries.back(), mover);
    EXPECT_EQ(moverLog->entries.back(), &zone);
}

TEST_F(TriggerTest, AColliderDisabledInsideEntersAgainWhenEnabled) {
    moveTo(0);
    ASSERT_EQ(zoneLog->entries.size(), 1u);
    mover->setEnabled(false);
    steps(2);
    mover->setEnabled(true);
    steps(1);
    EXPECT_EQ(zoneLog->entries.size(), 2u);
}

TEST_F(TriggerTest, NeedsABodyOnOneSide) {
    // A static collider and a static trigger overlap without a word; a body makes it an entry.
    auto& post = box("Post", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& postLog = post.object().addComponent<EntryLog>();
    steps(3);
    EXPECT_TRUE(postLog.entries.empty());
    EXPECT_TRUE(zoneLog->entries.empty());

    post.object().addComponent<rv::Rigidbody>().isKinematic = true;
    steps(1);
    ASSERT_EQ(postLog.entries.size(), 1u);
    EXPECT_EQ(postLog.entries[0], &zone);
}

TEST_F(TriggerTest, AFallingBodyEntersATriggerBelow) {
    // A dynamic body with a child collider falls into the zone: the body's own object hears it.
    rv::SceneObject& drop = object("Drop", {0, 4, 0});
    drop.addComponent<rv::Rigidbody>();
    auto& dropLog = drop.addComponent<EntryLog>();
    rv::SceneObject& part = object("Part", {0, 0, 0});
    part.transform().setParent(&drop.transform(), false);
    auto& partCollider = part.addComponent<rv::BoxCollider>();
    steps(50);  // a second: it has fallen through the zone's top face
    ASSERT_EQ(zoneLog->entries.size(), 1u);
    EXPECT_EQ(zoneLog->entries[0], &partCollider);
    EXPECT_EQ(dropLog.entries.size(), 1u);
}

}  // namespace

struct TriggerResize : physicstest::PhysicsFixture {};

TEST_F(TriggerResize, AColliderThatGrowsAroundATriggerInsideItIsNotEnteredAgain) {
    // The meter's arrow rests in a mark while the mark's scale is punched: the arrow is a
    // kinematic trigger, the mark a static box that grows and shrinks around it.
    PhysicsFixture& f = *this;
    rv::SceneObject& arrow = f.object("Arrow", {0, 0, 0});
    arrow.addComponent<rv::Rigidbody>().isKinematic = true;
    auto& trigger = arrow.addComponent<rv::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {1.6f, 0.25f, 0.25f};
    auto& log = arrow.addComponent<physicstest::EntryLog>();
    rv::BoxCollider& mark = f.box("Mark", {0, 0, 0.15f}, {1, 1, 1});
    mark.transform().setLocalScale({1.1f, 0.12f, 0.12f});
    f.steps(2);
    ASSERT_EQ(log.entries.size(), 1u);
    for (float s : {0.2f, 0.4f, 0.6f, 0.3f, 0.12f, 0.5f}) {
        mark.transform().setLocalScale({1.1f + s, s, s});
        f.steps(1);
    }
    EXPECT_EQ(log.entries.size(), 1u);
}
