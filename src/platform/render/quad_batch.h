#pragma once
// Textured, tinted quads gathered into as few draw calls as the textures allow: every quad until
// the texture changes (or the buffer fills) goes out in one call.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/math.h"

namespace rv {

class Texture;

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    uint32_t rgba;  // eight bits a channel, red in the lowest byte
};

class QuadBatch {
  public:
    /// Quads held before the batch sends them anyway.
    static constexpr int kCapacity = 8192;

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// Starts a pass (the scene's blended things, or the screen-space user interface) with its
    /// view-projection.
    void begin(const Mat4& viewProjection);
    /// Sets the texture of the following quads (nullptr: plain white); sends what is pending when
    /// it changes.
    void setTexture(const Texture* texture);
    /// One quad, corners counter-clockwise from the bottom-left (bl, br, tr, tl), with the
    /// texture's rectangle uvMin..uvMax (v grows upwards in the picture).
    void quad(const Vec3 corners[4], Vec2 uvMin, Vec2 uvMax, const Color& color);
    /// An axis-aligned rectangle in the x-y plane at depth z.
    void rect(Vec2 min, Vec2 max, float z, Vec2 uvMin, Vec2 uvMax, const Color& color);
    /// Sends the pending quads.
    void flush();

    /// Draw calls made since the counter was last cleared.
    int drawCalls() const { return drawCalls_; }
    int quadsDrawn() const { return quadsDrawn_; }
    void clearCounters() { drawCalls_ = quadsDrawn_ = 0; }

    /// Turns a texture into its GPU name at each send (the renderer keeps the GPU copies).
    void setTextureResolver(std::function<unsigned(const Texture*)> resolve) {
        resolve_ = std::move(resolve);
    }

  private:
    void setUp();
    std::vector<QuadVertex> vertices_;
    const Texture* texture_ = nullptr;
    Mat4 viewProjection_{1.0f};
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    int uViewProjection_ = -1, uTexture_ = -1;
    int drawCalls_ = 0, quadsDrawn_ = 0;
    std::function<unsigned(const Texture*)> resolve_;
};

/// Packs a colour (clamped to 0..1) into QuadVertex::rgba.
uint32_t packColor(const Color& c);

}  // namespace rv
