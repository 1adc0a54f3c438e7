#pragma once
// The window front end on SDL's offscreen driver (no display needed), and the pointer and key
// events a player's hand would put in its queue, for tests of what the window does with them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/app/options.h"
#include "platform/app/window_front_end.h"
#include "platform/render/gl_context.h"

namespace rv::test {

/// The window of `options.width` x `options.height` pixels playing `options`, in an offscreen
/// context; nullptr, with a test failure naming why, when it cannot open.
inline std::unique_ptr<WindowPlay> openOffscreenWindow(const Options& options) {
    GlContextConfig config;
    config.headless = true;
    config.width = options.width;
    config.height = options.height;
    std::string error;
    auto context = GlContext::create(config, error);
    if (!context) {
        ADD_FAILURE() << "no offscreen GL context: " << error;
        return nullptr;
    }
    int exitCode = -1;
    auto play = WindowPlay::open(options, std::move(context), error, exitCode);
    if (!play) ADD_FAILURE() << "the window did not open (exit code " << exitCode << "): " << error;
    return play;
}

/// A left-button event (SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION with the button held, or
/// SDL_MOUSEBUTTONUP) at window pixel (x, y), counted from the top left as SDL counts them.
inline void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

/// A key going down (SDL_KEYDOWN) or up (SDL_KEYUP).
inline void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

/// A key pressed and let go within one frame.
inline void tapKey(SDL_Keycode key) {
    pushKey(SDL_KEYDOWN, key);
    pushKey(SDL_KEYUP, key);
}

}  // namespace rv::test
