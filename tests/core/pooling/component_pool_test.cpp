// The object pool: a fixed set of copies, handed out by activation, taken back on deactivation.
#include "core/pooling/component_pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/core_test_support.h"
#include "core/pooling/poolable_component.h"
#include "platform/base/log.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_test_support.h"

namespace {

using coretest::expectNear;
using coretest::kFrame;
using Tavo::Core::Helper::ObjectPooling::ComponentPool;
using Tavo::Core::Helper::ObjectPooling::PoolableComponent;

// A poolable with an authored field (copies carry it) that counts its disable steps.
class Coin : public PoolableComponent {
  public:
    // Makes pools from a template coin and follows the copies as they are handed out and come
    // back. GetObject activates a waiting copy, and deactivating it by whatever route puts it back
    // under the pool object and into the Available list, whose order decides which copy goes out
    // next. The tests compare that list with the pool object's children, which show the order of
    // creation. The last suite leaves the pool out and checks only the disable event of the
    // poolable component.
    int value = 0;
    int disables = 0;
    // The override counts and then passes the call on to the base step, so that the pooling
    // behaviour tied to a disable still takes place.
    void onDisable() override {
        ++disables;
        PoolableComponent::onDisable();
    }
};
using CoinPool = ComponentPool<Coin>;

struct ComponentPoolTest : ::testing::Test {
    rv::World world;
    rv::SceneObject& templateObject = world.createObject("Coin");
    Coin& coin = templateObject.addComponent<Coin>();

    ComponentPoolTest() {
        rv::Log::setEcho(false);
        rv::Log::clear();
        // Registering the field makes it an authored value that copies take over. The type name
        // given here also appears in the pool's name, PoolOfCoin (PoolCoin).
        rv::TypeRegistry::global().component<Coin>("PoolCoin").field("value", &Coin::value);
        // Neither this value nor the position below is a default, so the tests can tell that
        // copies take over the value but not the place.
        coin.value = 7;
        templateObject.transform().setPosition({4, 5, 6});
    }

    // Lists only what hangs under the pool object at the moment, so a copy moved to another parent
    // is left out. An entry is null if a child has no Coin.
    static std::vector<Coin*> children(const CoinPool& pool) {
        std::vector<Coin*> out;
        for (rv::Transform* t : pool.PoolObject()->transform().children())
            out.push_back(t->object().getComponent<Coin>());
        return out;
    }
};

TEST_F(ComponentPoolTest, CreationMakesEveryCopyInactiveUnderThePoolInCreationOrder) {
    auto pool = CoinPool::CreateInstance(coin, 3);
    rv::SceneObject* poolObject = pool->PoolObject();
    ASSERT_NE(poolObject, nullptr);
    EXPECT_EQ(poolObject->name(), "PoolOfCoin (PoolCoin)");
    EXPECT_EQ(poolObject->transform().parent(), nullptr);
    EXPECT_EQ(poolObject->scene(), &world.activeScene());

    const std::vector<Coin*> copies = children(*pool);
    ASSERT_EQ(copies.size(), 3u);
    // The waiting list starts out in creation order, which fixes the order of the first handouts.
    EXPECT_EQ(pool->Available(), copies);
    for (Coin* c : copies) {
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c, &coin);
        EXPECT_FALSE(c->object().activeSelf());
        EXPECT_EQ(c->value, 7);
        // Copies start at the pool's place, the origin, not at the template's (4, 5, 6).
        expectNear(c->transform().position(), {0, 0, 0});
    }
    // The template itself is neither pooled nor switched off.
    EXPECT_TRUE(templateObject.activeSelf());
    // A template switched off for a moment while being copied would have counted a disable.
    EXPECT_EQ(coin.disables, 0);
}

TEST_F(ComponentPoolTest, APoolUnderAParentKeepsItsWorldPose) {
    rv::SceneObject& holder = world.createObject("Holder");
    holder.transform().setPosition({10, 0, 0});
    holder.transform().setLocalScale({2, 2, 2});
    auto pool = CoinPool::CreateInstance(coin, 2, &holder.transform());
    EXPECT_EQ(pool->PoolObject()->transform().parent(), &holder.transform());
    // The pool stays at the world origin although its parent is at x = 10 with scale 2, so its
    // local x has to be (0 - 10) / 2 = -5.
    expectNear(pool->PoolObject()->transform().position(), {0, 0, 0});
    for (Coin* c : children(*pool))
        expectNear(c->transform().position(), {0, 0, 0});
}

TEST_F(ComponentPoolTest, HandsOutTheLongestWaitingCopyFirst) {
    auto pool = CoinPool::CreateInstance(coin, 3);
    const std::vector<Coin*> copies = children(*pool);
    Coin* a = pool->GetObject();
    Coin* b = pool->GetObject();
    EXPECT_EQ(a, copies[0]);
    EXPECT_EQ(b, copies[1]);
    EXPECT_TRUE(a->object().activeSelf());
    EXPECT_TRUE(b->object().activeSelf());
    EXPECT_EQ(a->transform().parent(), &pool->PoolObject()->transform());

    // The returned copy joins the end of the queue, behind copies[2], which has not been out yet.
    // The next two handouts follow that order.
    a->object().setActive(false);
    EXPECT_EQ(pool->Available(), (std::vector<Coin*>{copies[2], a}));
    EXPECT_EQ(pool->GetObject(), copies[2]);
    EXPECT_EQ(pool->GetObject(), a);
    // The pool never grows.
    EXPECT_EQ(pool->PoolObject()->transform().childCount(), 3);
}

TEST_F(ComponentPoolTest, AReturnedCopyGoesBackUnderThePoolWhereItStands) {
    auto pool = CoinPool::CreateInstance(coin, 2);
    rv::SceneObject& tray = world.createObject("Tray");
    tray.transform().setPosition({3, 0, 0});
    tray.transform().setEulerAngles({0, 0, 90});
    Coin* c = pool->GetObject();
    c->transform().setParent(&tray.transform(), false);
    // The tray is at x = 3 and turned by 90 degrees, so local (1, 2, 0) becomes (-2, 1, 0) and
    // then (1, 1, 0) in the world. That point must survive the change of parent.
    c->transform().setLocalPosition({1, 2, 0});
    const rv::Vec3 where = c->transform().position();

    c->object().setActive(false);
    EXPECT_EQ(c->transform().parent(), &pool->PoolObject()->transform());
    expectNear(c->transform().position(), where);
    EXPECT_EQ(pool->Available().back(), c);
}

TEST_F(ComponentPoolTest, DeactivatingAWaitingCopyRaisesNothing) {
    auto pool = CoinPool::CreateInstance(coin, 2);
    const std::vector<Coin*> before = pool->Available();
    // Creating the copies may already have counted a disable, so the check compares with this
    // number and not with zero.
    const int disables = before[0]->disables;
    // The copy is already inactive, so this changes nothing: no second disable step and no second
    // entry in the list.
    before[0]->object().setActive(false);
    EXPECT_EQ(before[0]->disables, disables);
    EXPECT_EQ(pool->Available(), before);
}

TEST_F(ComponentPoolTest, AUIPoolMovesToItsPositionOnTheFrameAfterItsCreation) {
    std::shared_ptr<CoinPool> pool;
    auto& host = world.createObject("Spawner").addComponent<rvtest::Recorder>();
    host.onFrameDo = [&](rvtest::Recorder&) {
        // The pool is made from inside a frame, since the test is about what is left for the next
        // one. The check for an existing pool limits this to the first frame.
        if (!pool) pool = CoinPool::CreateUIInstance(coin, 2, {5, 6, 0});
    };
    world.step(kFrame);
    ASSERT_TRUE(pool);
    rv::SceneObject* poolObject = pool->PoolObject();
    EXPECT_TRUE(poolObject->transform().isRect());
    EXPECT_EQ(poolObject->name(), "PoolOfCoin (PoolCoin)");
    // Still where it was made at the end of the frame of its creation...
    expectNear(poolObject->transform().position(), {0, 0, 0});
    world.step(kFrame);
    // ...and at its place, with every copy still under it, from the next frame on.
    expectNear(poolObject->transform().position(), {5, 6, 0});
    // The copies sit at the pool's own place, so moving the pool object carries them along.
    for (Coin* c : children(*pool))
        expectNear(c->transform().position(), {5, 6, 0});
}

struct EmptyPoolTest : ComponentPoolTest, ::testing::WithParamInterface<int> {};

TEST_P(EmptyPoolTest, AskingAnEmptyPoolGivesNothingAndWarns) {
    const int size = GetParam();
    auto pool = CoinPool::CreateInstance(coin, size);
    // Takes out every copy so that the next request finds none. With size 0 the loop does nothing
    // and the pool is empty from the start.
    for (int i = 0; i < size; ++i)
        ASSERT_NE(pool->GetObject(), nullptr);
    // Clearing the log here ties the warning below to the one request that fails.
    rv::Log::clear();
    EXPECT_EQ(pool->GetObject(), nullptr);
    // Calling back() on an empty list is undefined, so the test must stop here if nothing was
    // logged.
    ASSERT_FALSE(rv::Log::lines().empty());
    EXPECT_EQ(rv::Log::lines().back().level, rv::LogLevel::Warning);
    EXPECT_TRUE(rv::Log::contains("PoolOfCoin (PoolCoin)"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, EmptyPoolTest, ::testing::Values(0, 1, 3));

enum class DestroyedWhile { HandedOut, Waiting };

struct DestroyedCopyTest : ComponentPoolTest, ::testing::WithParamInterface<DestroyedWhile> {};

TEST_P(DestroyedCopyTest, ADestroyedCopyIsNeverHandedOutAgain) {
    auto pool = CoinPool::CreateInstance(coin, 3);
    const std::vector<Coin*> copies = children(*pool);
    Coin* doomed = nullptr;
    if (GetParam() == DestroyedWhile::HandedOut) {
        // This is the first copy, already out of the queue. The other case takes the middle one,
        // which leaves a waiting copy on either side of the gap.
        doomed = pool->GetObject();
    } else {
        doomed = copies[1];
    }
    world.destroy(doomed->object());
    // The destruction is completed by the end of this frame, before the pool is asked again.
    world.step(kFrame);

    std::vector<Coin*> handed;
    // GetObject returns null once nothing is left, which ends the loop; of three copies two must
    // remain.
    while (Coin* c = pool->GetObject())
        handed.push_back(c);
    EXPECT_EQ(handed.size(), 2u);
    for (Coin* c : handed) {
        // Only the address of the destroyed copy is compared; nothing is read through it.
        EXPECT_NE(c, doomed);
        EXPECT_TRUE(c->alive());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyedCopyTest,
                         ::testing::Values(DestroyedWhile::HandedOut, DestroyedWhile::Waiting));

TEST_F(ComponentPoolTest, ACopyActivatedByHandIsListedOnceAndNotHandedOutWhileInUse) {
    auto pool = CoinPool::CreateInstance(coin, 2);
    Coin* byHand = pool->Available()[0];
    Coin* other = pool->Available()[1];
    // Switches the copy on without going through GetObject, so the pool has to notice by itself
    // that it is in use.
    byHand->object().setActive(true);
    // In use: the pool passes over it.
    EXPECT_EQ(pool->GetObject(), other);
    EXPECT_EQ(pool->GetObject(), nullptr);

    byHand->object().setActive(false);
    other->object().setActive(false);
    EXPECT_EQ(pool->Available(), (std::vector<Coin*>{byHand, other}));
    // One more round by hand must neither add a second entry nor move the copy to the back: it
    // keeps its place ahead of the other.
    byHand->object().setActive(true);
    byHand->object().setActive(false);
    EXPECT_EQ(pool->Available(), (std::vector<Coin*>{byHand, other}));

    // A copy listed twice would come out twice, or leave something for the third request.
    Coin* first = pool->GetObject();
    Coin* second = pool->GetObject();
    EXPECT_NE(first, second);
    EXPECT_EQ(pool->GetObject(), nullptr);
}

TEST_F(ComponentPoolTest, DeactivatingTheParentOfAHandedOutCopyReturnsIt) {
    auto pool = CoinPool::CreateInstance(coin, 1);
    rv::SceneObject& tray = world.createObject("Tray");
    tray.transform().setPosition({2, 0, 0});
    Coin* c = pool->GetObject();
    c->transform().setParent(&tray.transform(), true);
    // Only the parent is switched off, yet the copy stops being live in the hierarchy, and that
    // has to count as a return.
    tray.setActive(false);

    EXPECT_EQ(c->transform().parent(), &pool->PoolObject()->transform());
    // The pool object is active, so the copy's own switch must have been turned off on its return;
    // otherwise it would come back to life under its new parent.
    EXPECT_FALSE(c->object().activeInHierarchy());
    EXPECT_EQ(pool->Available(), std::vector<Coin*>{c});
    EXPECT_EQ(pool->GetObject(), c);
    EXPECT_TRUE(c->object().activeInHierarchy());
}

// Every way a poolable stops being live raises its disable event once, with itself.
struct DisableWay {
    const char* name;
    // Each way receives the world, the parent, the object and the component, and uses just the one
    // it needs.
    std::function<void(rv::World&, rv::SceneObject& parent, rv::SceneObject& obj,
                       PoolableComponent&)>
        act;
};

struct DisableEventTest : ::testing::TestWithParam<DisableWay> {};

TEST_P(DisableEventTest, RaisesOnceWithTheComponent) {
    rv::Log::setEcho(false);
    // Declared first and so destroyed last: the subscriber below holds a reference to this list
    // and could still be called while the world is torn down.
    std::vector<PoolableComponent*> raised;  // outlives the world
    rv::World world;
    rv::SceneObject& parent = world.createObject("Parent");
    rv::SceneObject& obj = world.createObject("Item");
    obj.transform().setParent(&parent.transform());
    auto& p = obj.addComponent<PoolableComponent>();
    p.OnPoolableObjectDisable.subscribe([&](PoolableComponent& c) { raised.push_back(&c); });
    GetParam().act(world, parent, obj, p);
    // Comparing the whole list catches a missing event, a repeated one and one raised with the
    // wrong component.
    EXPECT_EQ(raised, std::vector<PoolableComponent*>{&p});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DisableEventTest,
    ::testing::Values(
        DisableWay{"Disabled", [](rv::World&, rv::SceneObject&, rv::SceneObject&,
                                  PoolableComponent& p) { p.setEnabled(false); }},
        DisableWay{"Deactivated", [](rv::World&, rv::SceneObject&, rv::SceneObject& o,
                                     PoolableComponent&) { o.setActive(false); }},
        DisableWay{"ParentDeactivated", [](rv::World&, rv::SceneObject& parent, rv::SceneObject&,
                                           PoolableComponent&) { parent.setActive(false); }},
        DisableWay{"Destroyed",
                   [](rv::World& w, rv::SceneObject&, rv::SceneObject& o, PoolableComponent&) {
                       w.destroy(o);
                       // destroy() alone does not finish the job before the frame ends, so the
                       // step is part of this way. The event has to come once over both calls.
                       w.step(kFrame);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
