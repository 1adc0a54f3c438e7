#include "platform/render/gl_context.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/render/gl.h"

namespace rv {

namespace {
// Set once a GL driver has been loaded into the process.
bool g_driverLoaded = false;

void* lookUp(const char* name) {
    return SDL_GL_GetProcAddress(name);
}
}  // namespace

std::unique_ptr<GlContext> GlContext::create(const GlContextConfig& config, std::string& error) {
    if (config.headless) {
        // Set before SDL starts its video part; a display, if there is one, is never touched.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
#ifndef __EMSCRIPTEN__  // a page has one display system: its canvas
    } else if (!std::getenv("SDL_VIDEODRIVER")) {
        // Only the display systems that have a display to offer are tried, so a machine without
        // one fails at once (and quietly) instead of falling back to an invisible surface.
        std::string drivers;
        if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) drivers += "wayland,";
        if (const char* x = std::getenv("DISPLAY"); x && *x) drivers += "x11,";
        drivers += "kmsdrm";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
#endif
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlContext> c(new GlContext);  // from here on, it shuts the video part down
    c->headless_ = config.headless;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!config.headless && driver &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = std::string("the video driver \"") + driver + "\" shows nothing";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.headless)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= SDL_WINDOW_ALLOW_HIGHDPI | (config.resizable ? SDL_WINDOW_RESIZABLE : 0);
    c->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!c->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    c->context_ = SDL_GL_CreateContext(c->window_);
    if (!c->context_) {
        error = std::string("cannot make an OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(c->window_, c->context_);
    g_driverLoaded = true;
    const char* missing = nullptr;
    if (!gl::load(&lookUp, missing)) {
        error = std::string("the OpenGL ES driver lacks ") + missing;
        return nullptr;
    }
    if (!config.headless && config.vsync) SDL_GL_SetSwapInterval(1);
    return c;
}

GlContext::~GlContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

IVec2 GlContext::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

IVec2 GlContext::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void GlContext::present() {
    SDL_GL_SwapWindow(window_);
}

std::string GlContext::description() const {
    auto text = [](GLenum which) {
        const GLubyte* s = gl::GetString(which);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VENDOR) + ", " + text(GL_RENDERER) + ", " + text(GL_VERSION);
}

// Mesa's drivers keep allocations for the life of the process and are unloaded (at exit, by
// EGL) before a leak checker looks, so their leaks cannot be told apart from ours by name. A
// sanitizer build therefore checks leaks only in runs that never loaded a GL driver (the
// headless runs without screenshots and most test programs); other memory errors are still
// caught everywhere. Nothing calls this outside sanitizer builds.
extern "C" int __lsan_is_turned_off() {
    return g_driverLoaded ? 1 : 0;
}

}  // namespace rv
