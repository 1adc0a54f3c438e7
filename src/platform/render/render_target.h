#pragma once
// An offscreen colour picture that passes draw into before laying it over the view (RGBA8, no
// depth: what every OpenGL ES 3.0 and WebGL 2 device can draw into without extensions), and the
// framebuffer state such a pass saves and puts back.
#include <string>

#include "platform/base/math.h"

namespace rv {

/// True while an OpenGL ES context is current on this thread (GL objects can be freed).
bool glContextCurrent();

/// The view's pixel rectangle and the framebuffer drawn into, as found; put back on destruction.
class FramebufferScope {
  public:
    FramebufferScope();
    ~FramebufferScope();
    FramebufferScope(const FramebufferScope&) = delete;
    FramebufferScope& operator=(const FramebufferScope&) = delete;

    /// Puts the framebuffer and view back now (and again on destruction).
    void restore() const;
    /// Where the view lies in its framebuffer, in pixels.
    IVec2 viewOrigin() const { return {viewport_[0], viewport_[1]}; }
    IVec2 viewSize() const { return {viewport_[2], viewport_[3]}; }

  private:
    int viewport_[4] = {0, 0, 0, 0};
    int framebuffer_ = 0;
    bool saved_ = false;
};

class RenderTarget {
  public:
    RenderTarget() = default;
    /// Frees its GL objects (needs the context it was made in to be current, see release()).
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes the picture `size` pixels (again, when the size changed), linearly filtered and
    /// clamped at its edges. False with `error` when the driver cannot draw into it.
    bool resize(IVec2 size, std::string& error);
    /// Draws into the picture from now on, over all of it (sets the viewport).
    void bind();
    /// Frees the GL objects while a context is current; forgets them otherwise.
    void release();

    IVec2 size() const { return size_; }
    /// The GL texture name (0 before the first resize).
    unsigned texture() const { return texture_; }

  private:
    unsigned framebuffer_ = 0, texture_ = 0;
    IVec2 size_{0, 0};
};

}  // namespace rv
