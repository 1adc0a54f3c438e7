#pragma once
// A window (or, headless, an invisible offscreen surface) with an OpenGL ES 3.0 context made
// current and its functions loaded.
#include <memory>
#include <string>

#include "platform/base/math.h"

struct SDL_Window;

namespace rv {

struct GlContextConfig {
    /// Size of the window in screen points (headless: in pixels).
    int width = 1280;
    int height = 720;
    /// No display needed: SDL's offscreen driver with Mesa's software renderer.
    bool headless = false;
    bool resizable = true;
    /// Wait for the display's refresh on every swap.
    bool vsync = true;
    std::string title = "Rivulet";
};

class GlContext {
  public:
    /// Opens the window or surface; nullptr with `error` (one line) when that is impossible,
    /// such as a desktop run without a display.
    static std::unique_ptr<GlContext> create(const GlContextConfig& config, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    /// The drawable size in pixels (larger than the window's size on high-density displays).
    IVec2 drawableSize() const;
    /// The window's size in screen points.
    IVec2 windowSize() const;
    bool headless() const { return headless_; }
    /// Shows what was drawn.
    void present();
    /// "Mesa, llvmpipe (...), OpenGL ES 3.2 Mesa ..."
    std::string description() const;

  private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool headless_ = false;
};

}  // namespace rv
