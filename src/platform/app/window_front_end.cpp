#include "platform/app/window_front_end.h"

#include "platform/sdk/social_sdk.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "platform/app/frame_painter.h"
#include "platform/app/session.h"
#include "platform/audio/audio.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/gl_context.h"
#include "platform/render/renderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rv {

namespace {

Key keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_F11:
            return Key::F11;
        default:
            return Key::Unknown;
    }
}

/// The window's state between events: pointer source, pause while hidden.
class WindowLoop {
  public:
    WindowLoop(GlContext& context, Session& session) : context_(context), session_(session) {}

    /// Handles one event; false when the player closed the window.
    bool handle(const SDL_Event& e) {
        Input& in = session_.world().input();
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        pause(true);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_EXPOSED:
                        pause(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        return false;
                    default:
                        break;
                }
                break;
            // Touches also arrive as synthetic mouse events; those are left out so a touch counts
            // once, as a touch.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    in.pointerPress(fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    in.pointerRelease(fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    in.pointerMove(fromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (!finger_) {
                    finger_ = e.tfinger.fingerId;
                    fingerHeld_ = true;
                    in.pointerPress(fromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerHeld_ && e.tfinger.fingerId == finger_)
                    in.pointerMove(fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (fingerHeld_ && e.tfinger.fingerId == finger_) {
                    in.pointerRelease(fromTouch(e.tfinger.x, e.tfinger.y));
                    fingerHeld_ = false;
                    finger_ = 0;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) toggleFullScreen();
                if (Key k = keyOf(e.key.keysym.sym); k != Key::Unknown) in.keyPress(k);
                break;
            case SDL_KEYUP:
                if (Key k = keyOf(e.key.keysym.sym); k != Key::Unknown) in.keyRelease(k);
                break;
            default:
                break;
        }
        return true;
    }

    bool paused() const { return paused_; }

  private:
    /// Window points (top-left origin) to view pixels (bottom-left origin).
    Vec2 fromWindow(int x, int y) const {
        const IVec2 w = context_.windowSize(), d = context_.drawableSize();
        const float sx = w.x > 0 ? static_cast<float>(d.x) / w.x : 1.0f;
        const float sy = w.y > 0 ? static_cast<float>(d.y) / w.y : 1.0f;
        return {x * sx, d.y - y * sy};
    }
    /// Touch positions are fractions of the window.
    Vec2 fromTouch(float x, float y) const {
        const IVec2 d = context_.drawableSize();
        return {x * d.x, (1.0f - y) * d.y};
    }
    void pause(bool hidden) {
        Time& t = session_.world().time();
        if (hidden && !paused_) {
            savedScale_ = t.timeScale;
            t.timeScale = 0;
            paused_ = true;
            Audio::of(session_.world()).setPaused(true);
            socialSdkWindowShown(false);
        } else if (!hidden && paused_) {
            t.timeScale = savedScale_;
            paused_ = false;
            Audio::of(session_.world()).setPaused(false);
            // The social SDK hears of it too (its hide callback is the game's to answer).
            socialSdkWindowShown(true);
        }
    }
    void toggleFullScreen() {
        SDL_Window* w = context_.window();
        const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    GlContext& context_;
    Session& session_;
    SDL_FingerID finger_ = 0;
    bool fingerHeld_ = false;
    bool paused_ = false;
    float savedScale_ = 1.0f;
};

/// Everything a window holds while the game plays, and one frame of it. The desktop calls frame()
/// in its own loop; in a browser the page calls it once per animation frame.
class WindowRun {
  public:
    explicit WindowRun(std::unique_ptr<GlContext> context)
        : context_(std::move(context)), loop_(*context_, session_) {}

    Session& session() { return session_; }
    GlContext& context() { return *context_; }
    bool paused() const { return loop_.paused(); }
    /// The next frame's time counts from now (not from before the start scene loaded).
    void restartClock() { last_ = SDL_GetPerformanceCounter(); }

    /// Events, a step of game time, a picture; false once the player closed the window.
    bool frame() {
        SDL_Event e;
        bool open = true;
        while (open && SDL_PollEvent(&e))
            open = loop_.handle(e);
        if (!open) return false;
        const IVec2 size = context_->drawableSize();
        const IVec2 points = context_->windowSize();
        session_.world().input().setScreenSize(Vec2(size));
        if (points.x > 0)
            session_.world().input().setPointScale(static_cast<float>(size.x) / points.x);
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>((now - last_) / ticks_);
        last_ = now;
        session_.step(dt);
        paintFrame(session_.world(), renderer_, size);
        context_->present();
        return true;
    }

  private:
    std::unique_ptr<GlContext> context_;
    Session session_;
    Renderer renderer_;
    WindowLoop loop_;
    Uint64 last_ = SDL_GetPerformanceCounter();
    const double ticks_ = static_cast<double>(SDL_GetPerformanceFrequency());
};

#ifdef __EMSCRIPTEN__
void browserFrame(void* run) {
    if (!static_cast<WindowRun*>(run)->frame()) emscripten_cancel_main_loop();
}
#endif

}  // namespace

int runWindow(const Options& options) {
    GlContextConfig config;
    config.width = options.width;
    config.height = options.height;
    std::string error;
    auto context = GlContext::create(config, error);
    if (!context) {
        std::fprintf(stderr,
                     "rivulet: no display to open a window on (%s); use --headless to run "
                     "without one\n",
                     error.c_str());
        return 3;
    }
    auto run = std::make_unique<WindowRun>(std::move(context));
    if (!run->session().start(options, error)) {
        std::fprintf(stderr, "rivulet: %s\n", error.c_str());
        return 2;
    }
    Log::info("Drawing with " + run->context().description());
    // Sound, when there is a device to play it on; the game plays on silently without one. (A
    // browser keeps its audio suspended until the page's first touch or key: see web/shell.html.)
    if (auto output = SdlAudioOutput::open(error)) {
        Log::info("Playing sound with " + output->description());
        Audio::of(run->session().world()).setOutput(std::move(output));
    } else {
        Log::info("No sound: " + error);
    }
    run->restartClock();
#ifdef __EMSCRIPTEN__
    // The browser owns the loop and calls a frame at each of its animation frames; the run lives
    // as long as the page, and this call never returns.
    emscripten_set_main_loop_arg(&browserFrame, run.release(), 0, 1);
    return 0;
#else
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!run->frame()) break;
        // A hidden window's swaps may not wait for the display; this keeps it from spinning.
        if (run->paused()) SDL_Delay(50);
    }
    return 0;
#endif
}

}  // namespace rv
