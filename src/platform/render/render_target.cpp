/*
 * Manages an offscreen RGBA8 texture with its framebuffer, and saves and restores the framebuffer
 * binding and viewport around drawing into it. A pass opens a FramebufferScope, sizes the target
 * with resize(), calls bind() and draws, and the scope then puts the earlier destination back.
 * Both classes share a lazily filled table of GL entry points, and creation is refused while that
 * table is incomplete.
 */
#include "platform/render/render_target.h"

#include <SDL.h>

#include "platform/render/gl.h"

namespace rv {

namespace {

// The framebuffer calls only offscreen passes use, looked up from the current context the first
// time a pass needs them (the shared table in gl.h holds what every frame uses).
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGETINTEGERVPROC getIntegerv = nullptr;

    bool complete() const {
        return genFramebuffers && deleteFramebuffers && framebufferTexture2D &&
               checkFramebufferStatus && getIntegerv;
    }
};

const FramebufferCalls& calls() {
    static FramebufferCalls c;
    // Tried again on later calls until the whole table is found, so a call made before a context
    // exists does not spoil the ones after it. Callers check complete() before using a pointer
    // that may be null.
    if (!c.complete() && glContextCurrent()) {
        auto look = [](const char* name) { return SDL_GL_GetProcAddress(name); };
        c.genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(look("glGenFramebuffers"));
        c.deleteFramebuffers =
            reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(look("glDeleteFramebuffers"));
        c.framebufferTexture2D =
            reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(look("glFramebufferTexture2D"));
        c.checkFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(look("glCheckFramebufferStatus"));
        c.getIntegerv = reinterpret_cast<PFNGLGETINTEGERVPROC>(look("glGetIntegerv"));
    }
    return c;
}

}  // namespace

bool glContextCurrent() {
    return SDL_GL_GetCurrentContext() != nullptr;
}

FramebufferScope::FramebufferScope() {
    const FramebufferCalls& c = calls();
    // With saved_ left false, restore() does nothing rather than bind framebuffer 0 with an empty
    // viewport.
    if (!c.complete()) return;
    c.getIntegerv(GL_VIEWPORT, viewport_);
    c.getIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
    saved_ = true;
}

FramebufferScope::~FramebufferScope() {
    restore();
}

void FramebufferScope::restore() const {
    if (!saved_) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
    gl::Viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
}

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
    // Without a current context there is nothing to delete through, so the names are just
    // forgotten. Zeroing them also lets the destructor run after an explicit release() without
    // deleting twice.
    if ((framebuffer_ || texture_) && glContextCurrent()) {
        if (framebuffer_) calls().deleteFramebuffers(1, &framebuffer_);
        if (texture_) gl::DeleteTextures(1, &texture_);
    }
    framebuffer_ = texture_ = 0;
    size_ = {0, 0};
}

bool RenderTarget::resize(IVec2 size, std::string& error) {
    if (size.x <= 0 || size.y <= 0) {
        error = "an offscreen target needs a size above 0, not " + std::to_string(size.x) + "x" +
                std::to_string(size.y);
        return false;
    }
    // The same size keeps the picture and its contents; a different one gives the same texture
    // name new storage with undefined contents.
    if (framebuffer_ && size == size_) return true;
    const FramebufferCalls& c = calls();
    if (!c.complete()) {
        error = "the OpenGL ES driver offers no framebuffer objects";
        return false;
    }
    GLint previous = 0;
    // Remembered so that a resize in the middle of a pass does not redirect the drawing that
    // follows.
    c.getIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (!texture_) gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!framebuffer_) c.genFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    c.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const GLenum status = c.checkFramebufferStatus(GL_FRAMEBUFFER);
    // Put back before the status is judged, so the failing path restores the binding too.
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the driver cannot draw into an RGBA8 target of " + std::to_string(size.x) + "x" +
                std::to_string(size.y) + " (framebuffer status " + std::to_string(status) + ")";
        // Clears the names and size, so the next call with this size tries again instead of
        // returning early.
        release();
        return false;
    }
    size_ = size;
    return true;
}

// Needs a successful resize() first: before that the name is 0, which is the default framebuffer,
// and the viewport is empty. The earlier destination is not saved here; a FramebufferScope does
// that.
void RenderTarget::bind() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, size_.x, size_.y);
}

}  // namespace rv
