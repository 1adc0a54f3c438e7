#pragma once
// Draws a world as its main camera sees it: opaque meshes first (queue order, instanced by mesh
// and material), then everything blended (transparent meshes, sprites, lines, particles, labels)
// from back to front. The screen-space pass (user interface) follows on the same batch.
//
// Needs a current OpenGL ES 3.0 context for its whole life (see GlContext).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/quad_batch.h"

namespace rv {

class Camera;
class World;
class Mesh;
class Material;
class Texture;

struct RenderStats {
    int drawCalls = 0;
    /// Mesh renderers drawn.
    int meshes = 0;
    /// Quads sent through the batch (sprites, line segments, particles, glyphs, images).
    int quads = 0;
};

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Clears the view of `viewport` pixels and draws the world's scene from its main camera
    /// (only the clear when there is no camera). Starts the frame's counters. `backdrop`, when
    /// given, draws right after the clear, behind everything in the scene (it may use the
    /// screen pass).
    void drawScene(World& world, IVec2 viewport, const std::function<void()>& backdrop = {});
    /// Starts the screen-space pass: pixel coordinates from the bottom-left corner, no depth.
    QuadBatch& beginScreenPass(IVec2 viewport);
    /// Sends what is pending; the frame's counters are complete after it.
    void endFrame();

    const RenderStats& stats() const { return stats_; }
    QuadBatch& batch() { return batch_; }

    /// The view's pixels as RGBA rows from the top (what a PNG holds).
    std::vector<uint8_t> readPixels(IVec2 size) const;

    /// The GPU name of a texture, sent (again) when new or changed; the white texture for nullptr.
    unsigned textureName(const Texture* texture);

  private:
    struct GpuMesh {
        std::shared_ptr<bool> life;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        std::shared_ptr<bool> life;
        unsigned name = 0;
        uint64_t version = 0;
    };
    struct MeshDraw;
    void setUp();
    const GpuMesh& gpuMesh(const Mesh& mesh);
    void drawMeshes(World& world, const MeshDraw* draws, size_t count, const Mat4& viewProjection,
                    Vec3 eye);
    void dropDeadResources();
    // The steps of drawScene: the view cleared (the main camera, or nullptr when there is none),
    // what is drawn gathered, then the opaque pass and the blended pass.
    struct SceneView;
    Camera* clearView(World& world, IVec2 viewport, const std::function<void()>& backdrop);
    void collectDrawn(SceneView& view);
    void drawOpaque(SceneView& view);
    void drawBlended(SceneView& view);
    /// Draws the waiting group of meshes in one call.
    void flushGroup(SceneView& view);

    QuadBatch batch_;
    RenderStats stats_;
    unsigned meshProgram_ = 0;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    struct Uniforms {
        int viewProjection = -1, color = -1, emission = -1, texture = -1, shading = -1, eye = -1,
            lightDir = -1, smoothness = -1, fill = -1, wobble = -1;
    } u_;
    std::shared_ptr<Texture> white_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::vector<Mat4> instances_;
    long frames_ = 0;
};

}  // namespace rv
