// The built-in shapes: closed index lists, unit normals, and the sizes their names promise.
#include <gtest/gtest.h>

#include "platform/render/mesh.h"

namespace {

struct ShapeCase {
    rv::MeshShape shape;
    const char* name;
    rv::Vec3 halfExtent;
};

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, IsWellFormedAndSizedAsNamed) {
    const ShapeCase& c = GetParam();
    auto mesh = rv::builtinMesh(c.shape);
    ASSERT_FALSE(mesh->vertices.empty()) << c.name;
    ASSERT_EQ(mesh->indices.size() % 3, 0u) << c.name;
    for (uint32_t i : mesh->indices)
        ASSERT_LT(i, mesh->vertices.size()) << c.name;
    rv::Vec3 lo(1e9f), hi(-1e9f);
    for (const rv::MeshVertex& v : mesh->vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << c.name;
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(hi[a], c.halfExtent[a], 1e-3f) << c.name << " axis " << a;
        EXPECT_NEAR(lo[a], -c.halfExtent[a], 1e-3f) << c.name << " axis " << a;
    }
    EXPECT_EQ(mesh, rv::builtinMesh(c.shape)) << "shared";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapeTest,
    ::testing::Values(ShapeCase{rv::MeshShape::Quad, "quad", {0.5f, 0.5f, 0}},
                      ShapeCase{rv::MeshShape::Box, "box", {0.5f, 0.5f, 0.5f}},
                      ShapeCase{rv::MeshShape::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
                      ShapeCase{rv::MeshShape::Cylinder, "cylinder", {0.5f, 0.5f, 0.5f}},
                      ShapeCase{rv::MeshShape::Capsule, "capsule", {0.5f, 1, 0.5f}},
                      ShapeCase{rv::MeshShape::Glass, "glass", {0.5f, 0.5f, 0.5f}}));

TEST(MeshShapeTest, TheGlassIsOpenAtTheTop) {
    // No vertex closes the mouth: inside the inner wall's radius, nothing reaches the rim height.
    auto glass = rv::builtinMesh(rv::MeshShape::Glass);
    for (const rv::MeshVertex& v : glass->vertices) {
        const float r = std::hypot(v.position.x, v.position.z);
        if (r < 0.44f) {
            EXPECT_LT(v.position.y, 0.0f);
        }
    }
}

}  // namespace
