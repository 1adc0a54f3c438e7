#pragma once
// Triangle meshes and the procedural shapes the scenes are built from.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"

namespace rv {

struct MeshVertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 0, -1};
    Vec2 uv{0, 0};
};

class Mesh : public Lifetime {
  public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

/// The built-in shapes, each centred on its object's origin.
enum class MeshShape {
    /// 1 x 1 in the x-y plane, facing -z (towards a camera in front of the level).
    Quad,
    /// 1 x 1 x 1.
    Box,
    /// Diameter 1.
    Sphere,
    /// Diameter 1, height 1 along y, closed.
    Cylinder,
    /// Diameter 1, height 2 along y, with round ends.
    Capsule,
    /// A drinking glass: diameter 1, height 1 along y, open at the top, walls and bottom 0.05
    /// thick, its bottom at y = -0.5.
    Glass,
    /// A ring lying in the x-z plane round the y axis: outer diameter 1, its round tube 0.16
    /// thick (a hoop round a glass; turned 90 degrees about x it faces the camera).
    Torus,
};

/// The shared mesh of a shape, made on first use and never changed.
std::shared_ptr<const Mesh> builtinMesh(MeshShape shape);

// The makers behind builtinMesh, with their level of detail.
Mesh makeQuad();
Mesh makeBox();
Mesh makeSphere(int segments = 24, int rings = 16);
Mesh makeCylinder(int segments = 24);
Mesh makeCapsule(int segments = 24, int capRings = 8);
Mesh makeGlass(int segments = 32, float wall = 0.05f);
/// `tube` is the tube's radius; the ring's outer radius stays 0.5.
Mesh makeTorus(int segments = 48, int sides = 12, float tube = 0.08f);

}  // namespace rv
