// The fluid's types as scene and asset files see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_types.h"
#include "platform/scene/reflection.h"

namespace {

// Keeps the messages that field reads report, so a test can check there were none. References are
// dropped and every asset load fails with a reason, which is enough for fields holding plain
// numbers.
class Reader : public rv::ReadContext {
  public:
    std::vector<std::string> errors;
    void error(const std::string& message) override { errors.push_back(message); }
    void deferReference(const std::string&, std::function<std::string(rv::SceneObject*)>) override {
    }
    std::shared_ptr<rv::Asset> loadAsset(const std::string&, std::type_index,
                                         std::string& problem) override {
        problem = "no assets here";
        return nullptr;
    }
};

TEST(FluidTypes, BlueprintReadsItsFieldsFromJson) {
    rv::TypeRegistry registry;
    rv::registerFluidTypes(registry);
    const rv::TypeInfo* info = registry.find("FluidBlueprint");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, rv::TypeInfo::Kind::Asset);
    const rv::Json file = rv::Json::parse(
        R"({"particleCount": 2500, "particleRadius": 0.04, "restDensity": 997,
            "viscosity": 0.1, "lifespan": 12})");
    auto asset = info->makeAsset();
    // The cast proves that the factory registered under this name makes a blueprint; asset keeps
    // ownership, so it must outlive b.
    auto* b = dynamic_cast<rv::FluidBlueprint*>(asset.get());
    ASSERT_NE(b, nullptr);
    Reader reader;
    // Goes by the names in the JSON, as a loader would: a key with no registered field stops the
    // test before the null field is used.
    for (const auto& [name, value] : file.items()) {
        const rv::FieldInfo* f = info->field(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(f->read(b, value, reader)) << name;
    }
    EXPECT_TRUE(reader.errors.empty());
    EXPECT_EQ(b->particleCount, 2500);
    EXPECT_FLOAT_EQ(b->particleRadius, 0.04f);
    EXPECT_FLOAT_EQ(b->restDensity, 997.0f);
    EXPECT_FLOAT_EQ(b->viscosity, 0.1f);
    EXPECT_FLOAT_EQ(b->lifespan, 12.0f);
    // A string for a number must be refused through the return value. It comes after the check for
    // empty errors, so anything this read reports cannot upset that check.
    EXPECT_FALSE(info->field("particleCount")->read(b, rv::Json("many"), reader));
}

TEST(FluidTypes, ComponentsAreRegisteredWithTheirSettings) {
    rv::TypeRegistry registry;
    rv::registerFluidTypes(registry);
    // Names that scene files rely on, so renaming a field breaks this table. Only presence is
    // checked: extra fields pass, and the empty list for FluidCollider tests just that it is
    // registered as a component.
    const std::pair<const char*, std::vector<const char*>> expected[] = {
        {"FluidSolver", {"iterations", "gravity", "maxSpeed", "contactOffset"}},
        {"FluidEmitter", {"blueprint", "speed", "randomVelocity", "width", "emitting"}},
        {"FluidCollider", {}},
        {"FluidUpdater", {"substeps", "solvers"}},
    };
    for (const auto& [type, fields] : expected) {
        const rv::TypeInfo* info = registry.find(type);
        ASSERT_NE(info, nullptr) << type;
        EXPECT_EQ(info->kind, rv::TypeInfo::Kind::Component) << type;
        for (const char* f : fields)
            EXPECT_NE(info->field(f), nullptr) << type << "." << f;
    }
}

}  // namespace
