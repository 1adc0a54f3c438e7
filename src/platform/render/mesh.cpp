/*
 * Builds the shapes as vertex and index lists, centred on the origin. Quad and box are put
 * together from flat quads; the round shapes describe a profile in the r-y plane, which
 * addRevolution sweeps round the y axis. Both helpers append to the mesh and offset their indices
 * by the vertices already there, so a shape can be made in several parts. builtinMesh() makes one
 * shared set with the default detail.
 */
#include "platform/render/mesh.h"

#include <cmath>

namespace rv {

namespace {

constexpr float kTau = 6.28318530718f;

// Corners go round the quad in order; the triangles a, b, c and a, c, d share the diagonal a-c.
// The four vertices are not shared with other quads, so the normal n stays flat up to the edges.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

/// A surface of revolution about y through the profile points (radius, height, normal in the
/// r-y plane); consecutive profile points are joined by a band of quads.
struct ProfilePoint {
    float r, y;
    Vec2 n;  // (radial, vertical)
};

// Needs segments of at least 1, since the angle and u are divided by it. Two successive profile
// points at the same place with different normals make a sharp edge; the band between them has no
// area.
void addRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    // The last column repeats the first one's position with u = 1 instead of 0, so a texture does
    // not run backwards across the seam.
    const int columns = segments + 1;
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        for (int s = 0; s <= segments; ++s) {
            const float a = kTau * s / segments;
            const float c = std::cos(a), sn = std::sin(a);
            MeshVertex v;
            v.position = {p.r * c, p.y, p.r * sn};
            // The tiny offset keeps normalize from dividing by zero on a zero normal; it is too
            // small to matter to a unit one.
            v.normal = glm::normalize(Vec3(p.n.x * c, p.n.y, p.n.x * sn) + Vec3(1e-9f));
            v.uv = {static_cast<float>(s) / segments,
                    profile.size() > 1 ? static_cast<float>(i) / (profile.size() - 1) : 0.0f};
            m.vertices.push_back(v);
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            // Vertices lie row by row, one row per profile point. With 24 segments a row has 25,
            // so band 1 at s = 0 joins 25 and 26 to 50 and 51.
            const uint32_t a = base + static_cast<uint32_t>(i * columns + s);
            const uint32_t b = a + 1;
            const uint32_t c = a + columns;
            const uint32_t d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

}  // namespace

Mesh makeQuad() {
    Mesh m;
    addQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

Mesh makeBox() {
    Mesh m;
    const float h = 0.5f;
    // Each face: four corners counter-clockwise seen from outside.
    addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    addQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    addQuad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    addQuad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    addQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    addQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    return m;
}

Mesh makeSphere(int segments, int rings) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = kTau * 0.5f * i / rings;  // 0 at the bottom pole
        // On a sphere the normal is the direction from the centre, so the position is just half of
        // it. With 16 rings, i = 8 gives a quarter turn: normal (1, 0), radius 0.5, height 0.
        const Vec2 n(std::sin(a), -std::cos(a));
        profile.push_back({0.5f * n.x, 0.5f * n.y, n});
    }
    addRevolution(m, profile, segments);
    return m;
}

Mesh makeCylinder(int segments) {
    Mesh m;
    // Bottom, side and top are separate sweeps, so the rims have their own vertices for each
    // normal and shade as hard edges.
    addRevolution(m, {{0, -0.5f, {0, -1}}, {0.5f, -0.5f, {0, -1}}}, segments);
    addRevolution(m, {{0.5f, -0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}}, segments);
    addRevolution(m, {{0.5f, 0.5f, {0, 1}}, {0, 0.5f, {0, 1}}}, segments);
    return m;
}

Mesh makeCapsule(int segments, int capRings) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    const float r = 0.5f, half = 0.5f;  // the straight part runs from -half to +half
    for (int i = 0; i <= capRings; ++i) {
        const float a = kTau * 0.25f * i / capRings;
        const Vec2 n(std::sin(a), -std::cos(a));
        profile.push_back({r * n.x, -half + r * n.y, n});
    }
    // Starts at the quarter turn where the lower cap ended, so the widest point occurs twice, at y
    // = -0.5 and y = 0.5. The band between those two is the straight side.
    for (int i = 0; i <= capRings; ++i) {
        const float a = kTau * 0.25f * (1.0f + static_cast<float>(i) / capRings);
        const Vec2 n(std::sin(a), -std::cos(a));
        profile.push_back({r * n.x, half + r * n.y, n});
    }
    addRevolution(m, profile, segments);
    return m;
}

Mesh makeGlass(int segments, float wall) {
    Mesh m;
    // The profile runs from the centre of the underside out, up the outer wall, over the rim and
    // down inside to the centre of the floor. With a wall of 0.05 the inner radius is 0.45 and the
    // floor lies at -0.45. The wall must stay below 0.5 to leave a hollow.
    const float ro = 0.5f, ri = 0.5f - wall, bottom = -0.5f, top = 0.5f, floor = -0.5f + wall;
    addRevolution(m,
                  {
                      {0, bottom, {0, -1}},
                      {ro, bottom, {0, -1}},
                      {ro, bottom, {1, 0}},
                      {ro, top, {1, 0}},
                      {ro, top, {0, 1}},
                      {ri, top, {0, 1}},
                      {ri, top, {-1, 0}},
                      {ri, floor, {-1, 0}},
                      {ri, floor, {0, 1}},
                      {0, floor, {0, 1}},
                  },
                  segments);
    return m;
}

Mesh makeTorus(int segments, int sides, float tube) {
    Mesh m;
    // The tube's cross-section is a circle swept round y; its first and last points meet on the
    // inside of the ring so the seam lies where a camera in front sees it least.
    const float centre = 0.5f - tube;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= sides; ++i) {
        // The added half turn starts the circle on the inside of the ring: with a tube of 0.08 the
        // first point has radius 0.42 - 0.08 = 0.34, and the one half way round 0.5.
        const float a = kTau * static_cast<float>(i) / sides + kTau * 0.5f;
        const Vec2 n(std::cos(a), std::sin(a));
        profile.push_back({centre + tube * n.x, tube * n.y, n});
    }
    addRevolution(m, profile, segments);
    return m;
}

// The array must keep the order of MeshShape, whose value is the index. A value outside it, such
// as a bad cast, gets the box at index 1.
std::shared_ptr<const Mesh> builtinMesh(MeshShape shape) {
    static const std::shared_ptr<const Mesh> meshes[] = {
        std::make_shared<const Mesh>(makeQuad()),    std::make_shared<const Mesh>(makeBox()),
        std::make_shared<const Mesh>(makeSphere()),  std::make_shared<const Mesh>(makeCylinder()),
        std::make_shared<const Mesh>(makeCapsule()), std::make_shared<const Mesh>(makeGlass()),
        std::make_shared<const Mesh>(makeTorus()),
    };
    const int i = static_cast<int>(shape);
    constexpr int count = static_cast<int>(sizeof(meshes) / sizeof(meshes[0]));
    return (i >= 0 && i < count) ? meshes[i] : meshes[1];
}

}  // namespace rv
