// Singleton managers: one instance per class, gathered under the one kept "ManagersController".
#include "core/manager/singleton_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/core_test_support.h"
#include "core/manager/managers_controller.h"
#include "platform/base/log.h"
#include "platform/scene/scene_test_support.h"

namespace {

using Tavo::Core::Manager::ManagersController;
using Tavo::Core::Manager::SingletonManager;

// A manager class per tag, counting how often its Init ran over the whole run.
template <int Tag>
class TestManager : public SingletonManager<TestManager<Tag>> {
  public:
    // Adds manager components to a world with two code-built scenes, then checks which instance
    // stays, which controller it hangs under and what survives a scene change. Each Tag makes a
    // separate class with its own static instance and count, which the singleton base reaches
    // through the overridden hooks. Tests describe the second scene in levelContent, load it, and
    // compare the static state with references that turn empty when their target is destroyed.
    static inline rv::Ref<TestManager> instance;
    static inline int inits = 0;
    static TestManager* Self() { return instance.get(); }
    // Statics outlive a single test, so without this reset the next one would start with the init
    // count of the last.
    static void ResetClass() {
        instance.reset();
        inits = 0;
    }

  protected:
    // These hooks let the base class set and read the instance without knowing where the derived
    // class keeps it.
    void SetSelf(TestManager* self) override { instance.reset(self); }
    TestManager* GetSelf() override { return instance.get(); }
    void Init() override {
        // Init comes after Self is set, on the instance that stays.
        EXPECT_EQ(instance.get(), this);
        ++inits;
    }
};
using AudioManager = TestManager<0>;
using ScoreManager = TestManager<1>;

struct SingletonManagerTest : ::testing::Test {
    rv::World world;
    std::shared_ptr<rvtest::CodeSceneSource> source = std::make_shared<rvtest::CodeSceneSource>();
    // What the "Level" scene holds; tests set it before loading.
    std::function<void(rv::World&, rv::Scene&)> levelContent;

    SingletonManagerTest() {
        rv::Log::setEcho(false);
        AudioManager::ResetClass();
        ScoreManager::ResetClass();
        source->entries.push_back({"Start", nullptr});
        // The builder looks at levelContent when the scene loads, not when it is registered here,
        // so a test can set it afterwards. Left unset, it makes the scene empty.
        source->entries.push_back({"Level", [this](rv::World& w, rv::Scene& s) {
                                       if (levelContent) levelContent(w, s);
                                   }});
        world.scenes().setSource(source);
        // Build indices follow the order of the entries: 0 is Start, 1 is Level.
        world.scenes().loadNow(0);
    }

    int controllerCount() {
        return static_cast<int>(world.findAll<ManagersController>(true).size());
    }
};

TEST_F(SingletonManagerTest, FirstManagerMakesAKeptControllerAndBecomesItsChildWhereItStood) {
    rv::SceneObject& o = world.createObject("Audio");
    // Position, turn and scale all differ from their defaults, so losing any of them in the move
    // under the controller would show.
    o.transform().setPosition({1, 2, 3});
    o.transform().setEulerAngles({0, 30, 0});
    o.transform().setLocalScale({2, 2, 2});
    // Taken before the component is added, because the move under the controller happens inside
    // addComponent.
    const rv::Quat rotation = o.transform().rotation();
    // With no controller in the world yet, the one found below must come from adding the manager.
    ASSERT_EQ(world.find("ManagersController"), nullptr);

    AudioManager& m = o.addComponent<AudioManager>();

    // Everything is done inside the creating call.
    ManagersController* controller = ManagersController::Current();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->object().name(), "ManagersController");
    EXPECT_EQ(o.transform().parent(), &controller->transform());
    EXPECT_EQ(AudioManager::Self(), &m);
    EXPECT_EQ(AudioManager::inits, 1);
    coretest::expectNear(o.transform().position(), {1, 2, 3});
    coretest::expectNear(o.transform().lossyScale(), {2, 2, 2});
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), rotation)), 1.0f, 1e-5f);

    rv::Ref<ManagersController> controllerRef(controller);
    world.scenes().loadAsync(1);
    // An asynchronous load needs frames to finish. The assertion after it makes sure the scene
    // really changed before survival is judged.
    rvtest::stepFrames(world, 3);
    ASSERT_EQ(world.scenes().activeBuildIndex(), 1);
    EXPECT_TRUE(controllerRef);
    EXPECT_TRUE(controller->object().scene()->kept);
    EXPECT_EQ(AudioManager::Self(), &m);
    EXPECT_EQ(o.transform().parent(), &controller->transform());
    // Surviving a scene change must not run Init a second time.
    EXPECT_EQ(AudioManager::inits, 1);
    EXPECT_EQ(controllerCount(), 1);
}

TEST_F(SingletonManagerTest, JoiningAPlacedControllerKeepsTheManagersWorldPose) {
    // The controller is moved, turned and halved in size, so a manager that kept its local pose
    // would end up somewhere else.
    levelContent = [](rv::World& w, rv::Scene& s) {
        rv::SceneObject& c = w.createObject("ManagersController", &s);
        c.transform().setPosition({5, -1, 0});
        c.transform().setEulerAngles({0, 0, 45});
        c.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        c.addComponent<ManagersController>();
    };
    world.scenes().loadNow(1);
    ManagersController* controller = ManagersController::Current();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->object().scene()->kept);

    rv::SceneObject& o = world.createObject("Score");
    o.transform().setPosition({-3, 4, 2});
    o.addComponent<ScoreManager>();
    EXPECT_EQ(o.transform().parent(), &controller->transform());
    coretest::expectNear(o.transform().position(), {-3, 4, 2});
    // Under a parent of scale 0.5 the local scale has to become 2 for the world scale to stay 1.
    coretest::expectNear(o.transform().lossyScale(), {1, 1, 1});
    // The manager was never turned, so its world rotation must still be the identity although its
    // parent is turned by 45 degrees.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), rv::Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    EXPECT_EQ(controllerCount(), 1);
}

// The two ways a duplicate can appear: added directly to the running world, or built as part of a
// scene being loaded.
enum class SecondComes { ByCode, PlacedInALoadedScene };

struct SecondInstanceTest : SingletonManagerTest, ::testing::WithParamInterface<SecondComes> {};

TEST_P(SecondInstanceTest, DestroysItsObjectAtTheEndOfTheFrameWithoutInit) {
    AudioManager& first = world.createObject("Audio").addComponent<AudioManager>();
    rv::SceneObject* second = nullptr;
    if (GetParam() == SecondComes::ByCode) {
        second = &world.createObject("Audio again");
        second->addComponent<AudioManager>();
    } else {
        // The pointer is captured by reference; loadNow builds the scene before it returns, so it
        // is filled in by the time of the checks below.
        levelContent = [&second](rv::World& w, rv::Scene& s) {
            second = &w.createObject("Audio again", &s);
            second->addComponent<AudioManager>();
        };
        world.scenes().loadNow(1);
    }
    ASSERT_NE(second, nullptr);
    rv::Ref<rv::SceneObject> secondRef(second);

    // Marked now, gone once the frame ends.
    EXPECT_TRUE(secondRef);
    EXPECT_TRUE(second->destroyPending());
    // The duplicate must not be moved under the kept controller while it waits for its
    // destruction.
    EXPECT_NE(second->transform().parent(), &ManagersController::Current()->transform());
    EXPECT_EQ(AudioManager::Self(), &first);
    // A count of 1 shows that Init was skipped for the duplicate; it belongs only to the instance
    // that stays.
    EXPECT_EQ(AudioManager::inits, 1);

    // Destruction takes effect at the end of a frame, so one step is needed before the reference
    // turns empty.
    world.step(coretest::kFrame);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(AudioManager::Self(), &first);
    EXPECT_EQ(AudioManager::inits, 1);
    EXPECT_EQ(controllerCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, SecondInstanceTest,
                         ::testing::Values(SecondComes::ByCode, SecondComes::PlacedInALoadedScene));

TEST_F(SingletonManagerTest, TwoManagerClassesShareOneControllerAndOutliveSceneChanges) {
    AudioManager& audio = world.createObject("Audio").addComponent<AudioManager>();
    ScoreManager& score = world.createObject("Score").addComponent<ScoreManager>();
    rv::Ref<AudioManager> audioRef(&audio);
    rv::Ref<ScoreManager> scoreRef(&score);
    ManagersController* controller = ManagersController::Current();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(audio.transform().parent(), &controller->transform());
    EXPECT_EQ(score.transform().parent(), &controller->transform());
    EXPECT_EQ(controllerCount(), 1);

    // The world starts in scene 0, so each of these loads is a real change, and the last one goes
    // back to a scene already visited.
    for (int buildIndex : {1, 0, 1}) {
        world.scenes().loadAsync(buildIndex);
        rvtest::stepFrames(world, 3);
        ASSERT_EQ(world.scenes().activeBuildIndex(), buildIndex);
        EXPECT_TRUE(audioRef);
        EXPECT_TRUE(scoreRef);
        EXPECT_EQ(AudioManager::Self(), &audio);
        EXPECT_EQ(ScoreManager::Self(), &score);
    }
    // The controller must be the same object as before the loads, not a new one made to replace
    // it.
    EXPECT_EQ(ManagersController::Current(), controller);
    EXPECT_EQ(controllerCount(), 1);
    EXPECT_EQ(AudioManager::inits, 1);
    EXPECT_EQ(ScoreManager::inits, 1);
}

TEST_F(SingletonManagerTest, AControllerInALaterSceneDestroysItsOwnObject) {
    world.createObject("Audio").addComponent<AudioManager>();
    ManagersController* kept = ManagersController::Current();
    ASSERT_NE(kept, nullptr);
    rv::SceneObject* placed = nullptr;
    levelContent = [&placed](rv::World& w, rv::Scene& s) {
        placed = &w.createObject("ManagersController", &s);
        placed->addComponent<ManagersController>();
        // The child shows that the whole object goes, not just its controller component: Lamp has
        // to vanish with it.
        w.createObject("Lamp", &s).transform().setParent(&placed->transform());
    };
    world.scenes().loadNow(1);
    ASSERT_NE(placed, nullptr);
    rv::Ref<rv::SceneObject> placedRef(placed);
    EXPECT_TRUE(placed->destroyPending());
    // The stray is only marked during the load; this step ends the frame and removes it together
    // with its child.
    world.step(coretest::kFrame);
    EXPECT_FALSE(placedRef);
    EXPECT_EQ(world.find("Lamp"), nullptr);
    EXPECT_EQ(ManagersController::Current(), kept);
    EXPECT_EQ(controllerCount(), 1);
}

// A new manager class in a later scene that also holds a stray controller must join the kept
// controller, whichever of the two the scene creates first.
struct StrayControllerTest : SingletonManagerTest, ::testing::WithParamInterface<bool> {};

TEST_P(StrayControllerTest, NewManagerJoinsTheKeptControllerNotTheDoomedOne) {
    const bool managerFirst = GetParam();
    world.createObject("Audio").addComponent<AudioManager>();
    ManagersController* kept = ManagersController::Current();
    ASSERT_NE(kept, nullptr);
    // With the controller first, the stray still exists when the manager looks for a parent, since
    // destruction waits for the end of the frame. Joining it would take the manager down as well.
    levelContent = [managerFirst](rv::World& w, rv::Scene& s) {
        auto addController = [&] {
            w.createObject("ManagersController", &s).addComponent<ManagersController>();
        };
        if (!managerFirst) addController();
        w.createObject("Score", &s).addComponent<ScoreManager>();
        if (managerFirst) addController();
    };
    world.scenes().loadNow(1);
    ScoreManager* score = ScoreManager::Self();
    ASSERT_NE(score, nullptr);
    rv::Ref<ScoreManager> scoreRef(score);
    EXPECT_EQ(score->transform().parent(), &kept->transform());

    // Leaving the scene proves the point: a manager that had stayed in Level or joined the stray
    // would be gone after this load.
    world.scenes().loadAsync(0);
    rvtest::stepFrames(world, 3);
    EXPECT_TRUE(scoreRef);
    EXPECT_EQ(ScoreManager::Self(), score);
    EXPECT_EQ(ManagersController::Current(), kept);
    EXPECT_EQ(controllerCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(CreationOrder, StrayControllerTest, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "ManagerFirst" : "ControllerFirst";
                         });

}  // namespace
