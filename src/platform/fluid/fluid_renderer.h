#pragma once
// Draws a solver's particles as one body of water: each particle is splatted as a soft disc
// into an offscreen buffer, and where the discs add up past a threshold the buffer is laid over
// the scene as a smooth surface with a lighter rim.
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_drawable.h"
#include "platform/scene/component.h"

namespace rv {

class FluidSolver;

/// Draws the water of `solver` (when unset: the FluidSolver on its object or above it) in the
/// plane z = 0, after the opaque scene: things nearer the camera than that plane still cover it.
/// Needs a current OpenGL ES 3.0 context while it draws; GL objects are freed on destruction
/// while a context is current.
class FluidRenderer : public Component, public SceneDrawable {
  public:
    Ref<FluidSolver> solver;
    /// Colour of the body of the water (its alpha is ignored, see opacity).
    Color color{0.16f, 0.5f, 0.92f, 1.0f};
    /// Colour of the rim, where the water thins out to its surface, and of the top surface's
    /// highlight.
    Color edgeColor{0.7f, 0.9f, 1.0f, 1.0f};
    /// 0 (invisible) to 1 (hides what lies behind). Usually 0.8 to 0.9.
    float opacity = 0.85f;
    /// Radius of a particle's disc in particle radii. Usually 2 to 3: smaller shows drops,
    /// larger melts the water into blobs.
    float splatRadius = 2.5f;
    /// Seconds of motion a particle's disc is drawn out over, trailing behind it, so a fast
    /// stream reads as one stream instead of a row of drops; 0 draws round discs. Usually 0.01
    /// to 0.04.
    float streak = 0.02f;
    /// Summed disc value (1 at the centre of a lone particle) where the surface lies, 0 to 1.
    /// Lower is fuller water; a lone particle shows while it is below 1.
    float threshold = 0.4f;
    /// Width of the rim in summed disc value above the threshold. Usually 0.1 to 0.3.
    float edgeWidth = 0.25f;
    /// Splats into a buffer of half the view's size (cheaper, and softer).
    bool halfResolution = true;
    /// Higher orders draw on top of lower ones whatever their distance.
    int order = 0;

    ~FluidRenderer() override;

    bool drawVisible() const override;
    Vec3 drawPosition() const override;
    int drawOrder() const override { return order; }
    void draw(SceneDrawContext& context) override;

    /// The solver drawn (the field, else the one found on the object or above it).
    FluidSolver* drawnSolver() const;
    /// Particles splatted by the latest draw.
    int drawnParticles() const { return drawnParticles_; }
    /// Size in pixels of the offscreen buffer of the latest draw ((0, 0) before the first).
    IVec2 targetSize() const { return target_.size(); }

  private:
    void setUp();
    void releaseGl();
    /// The active particles' discs into discs_ and their bounds; false when there are none.
    bool gather(const FluidSolver& s, float radius, Vec2& lo, Vec2& hi);

    /// One particle's disc: its centre and how far it is drawn out (behind it).
    struct Disc {
        Vec2 centre;
        Vec2 trail;
    };
    std::vector<Disc> discs_;
    int drawnParticles_ = 0;
    bool failed_ = false;  // the offscreen buffer cannot be made: said once, nothing drawn
    unsigned splatProgram_ = 0, compositeProgram_ = 0;
    unsigned quadVbo_ = 0, indexBuffer_ = 0, instanceVbo_ = 0, splatVao_ = 0, compositeVao_ = 0;
    size_t instanceCapacity_ = 0;
    RenderTarget target_;
    struct Uniforms {
        int splatViewProjection = -1, radius = -1;
        int viewProjection = -1, rect = -1, field = -1, view = -1, color = -1, edgeColor = -1,
            shape = -1;
    } u_;
};

}  // namespace rv
