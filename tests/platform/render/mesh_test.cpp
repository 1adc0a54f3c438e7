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
                      ShapeCase{rv::MeshShape::Glass, "glass", {0.5f, 0.5f, 0.5f}},
                      ShapeCase{rv::MeshShape::Torus, "torus", {0.5f, 0.08f, 0.5f}}));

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

TEST(MeshShapeTest, TheTorusIsARoundTubeWithAHoleAndFacesOutOfTheTube) {
    // Every vertex lies on the tube's surface, its normal pointing away from the tube's centre
    // line (a ring lit from inside out, or one with a filled middle, fails here); and its
    // triangles run counter-clockwise seen from outside, like every other shape's.
    const float tube = 0.08f, centre = 0.5f - tube;
    auto torus = rv::builtinMesh(rv::MeshShape::Torus);
    for (const rv::MeshVertex& v : torus->vertices) {
        const rv::Vec2 radial(v.position.x, v.position.z);
        const float r = glm::length(radial);
        ASSERT_GT(r, centre - tube - 1e-4f) << "nothing in the hole";
        const rv::Vec3 onCentreLine(radial.x / r * centre, 0, radial.y / r * centre);
        const rv::Vec3 out = v.position - onCentreLine;
        EXPECT_NEAR(glm::length(out), tube, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(out), v.normal), 1.0f, 1e-3f);
    }
    for (size_t t = 0; t + 2 < torus->indices.size(); t += 3) {
        const rv::MeshVertex& a = torus->vertices[torus->indices[t]];
        const rv::MeshVertex& b = torus->vertices[torus->indices[t + 1]];
        const rv::MeshVertex& c = torus->vertices[torus->indices[t + 2]];
        const rv::Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-9f) continue;  // none expected, but a sliver has no side
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
    }
}

}  // namespace
