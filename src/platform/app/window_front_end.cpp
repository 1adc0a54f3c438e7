#include "platform/app/window_front_end.h"

#include "platform/sdk/social_sdk.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "platform/app/frame_painter.h"
#include "platform/app/input_recorder.h"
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

}  // namespace

/// The window's state between events: pointer source, pause while hidden.
class WindowLoop {
  public:
    WindowLoop(GlContext& context, Session& session) : context_(context), session_(session) {}

    /// Events handled from now on are also written to `recorder`, at frame `*frame`.
    void recordTo(InputRecorder* recorder, const long* frame) {
        recorder_ = recorder;
        frame_ = frame;
    }

    /// Handles one event; false when the player closed the window.
    bool handle(const SDL_Event& e) {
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
                    press(fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    release(fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) move(fromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (!finger_) {
                    finger_ = e.tfinger.fingerId;
                    fingerHeld_ = true;
                    press(fromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerHeld_ && e.tfinger.fingerId == finger_)
                    move(fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (fingerHeld_ && e.tfinger.fingerId == finger_) {
                    release(fromTouch(e.tfinger.x, e.tfinger.y));
                    fingerHeld_ = false;
                    finger_ = 0;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) toggleFullScreen();
                if (Key k = keyOf(e.key.keysym.sym); k != Key::Unknown) keyDown(k);
                break;
            case SDL_KEYUP:
                if (Key k = keyOf(e.key.keysym.sym); k != Key::Unknown) keyUp(k);
                break;
            default:
                break;
        }
        return true;
    }

    bool paused() const { return paused_; }

  private:
    // What reaches the game, and the recording when there is one, unless the session's event
    // taker (the edit mode) takes it first.
    bool taken(InputEvent::Kind kind, Vec2 p, Key k = Key::Unknown) {
        EventTaker* taker = session_.eventTaker();
        return taker && taker->take(InputEvent{kind, frame_ ? *frame_ : 0, p, k});
    }
    void press(Vec2 p) {
        if (taken(InputEvent::Kind::Down, p)) return;
        session_.world().input().pointerPress(p);
        if (recorder_) recorder_->pointer(InputEvent::Kind::Down, *frame_, p);
    }
    void move(Vec2 p) {
        if (taken(InputEvent::Kind::Move, p)) return;
        session_.world().input().pointerMove(p);
        if (recorder_) recorder_->pointer(InputEvent::Kind::Move, *frame_, p);
    }
    void release(Vec2 p) {
        if (taken(InputEvent::Kind::Up, p)) return;
        session_.world().input().pointerRelease(p);
        if (recorder_) recorder_->pointer(InputEvent::Kind::Up, *frame_, p);
    }
    void keyDown(Key k) {
        if (taken(InputEvent::Kind::Key, {0, 0}, k)) return;
        session_.world().input().keyPress(k);
        if (recorder_) recorder_->key(InputEvent::Kind::Key, *frame_, k);
    }
    void keyUp(Key k) {
        if (taken(InputEvent::Kind::KeyUp, {0, 0}, k)) return;
        session_.world().input().keyRelease(k);
        if (recorder_) recorder_->key(InputEvent::Kind::KeyUp, *frame_, k);
    }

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
    InputRecorder* recorder_ = nullptr;
    const long* frame_ = nullptr;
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

    /// Records the session into `file` from the next frame on. While it records, each frame is
    /// options.frameTime of game time (paced to the clock) and a hidden window's frames are not
    /// run, so the recording replays headless frame for frame. False with `error` when the file
    /// cannot be written.
    bool startRecording(const Options& options, std::string& error) {
        Options replay = options;
        recordSize_ = context_->drawableSize();
        replay.width = recordSize_.x;
        replay.height = recordSize_.y;
        recorder_ = std::make_unique<InputRecorder>(replayCommand(replay));
        recordFile_ = options.recordFile;
        fixedStep_ = options.frameTime;
        loop_.recordTo(recorder_.get(), &nextFrame_);
        return recorder_->save(recordFile_, error);
    }
    /// Writes the recording (if any) with the number of frames run.
    bool finishRecording(std::string& error) {
        if (!recorder_) return true;
        recorder_->setFrames(nextFrame_ - 1);
        if (!recorder_->save(recordFile_, error)) return false;
        Log::info("Recorded " + std::to_string(recorder_->events().size()) + " input events over " +
                  std::to_string(nextFrame_ - 1) + " frames to " + recordFile_);
        return true;
    }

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
        if (recorder_ && size != recordSize_ && !warnedSize_) {
            warnedSize_ = true;
            Log::warning("The window changed size while recording: the recording replays at " +
                         std::to_string(recordSize_.x) + "x" + std::to_string(recordSize_.y) +
                         ", so later positions may land elsewhere");
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last_) / ticks_);
        // An edit to the level's files reloads it (R reloads it from disk in any front end).
        session_.liveReload().poll(dt);
        if (recorder_) {
            if (loop_.paused()) return true;
            // Game time goes in fixed steps; the clock only paces them.
            if (dt < fixedStep_) SDL_Delay(static_cast<Uint32>((fixedStep_ - dt) * 1000.0f));
            now = SDL_GetPerformanceCounter();
            dt = fixedStep_;
        }
        last_ = now;
        if (EventTaker* taker = session_.eventTaker()) taker->beforeFrame();
        session_.step(dt);
        ++nextFrame_;
        // Written out now and then as well, so a crash or a killed window loses little of it.
        if (recorder_ && nextFrame_ % 600 == 0) {
            recorder_->setFrames(nextFrame_ - 1);
            std::string problem;
            if (!recorder_->save(recordFile_, problem)) Log::warning(problem);
        }
        paintFrame(session_.world(), renderer_, size);
        context_->present();
        return true;
    }

  private:
    std::unique_ptr<GlContext> context_;
    Session session_;
    Renderer renderer_;
    WindowLoop loop_;
    std::unique_ptr<InputRecorder> recorder_;
    std::string recordFile_;
    IVec2 recordSize_{0, 0};
    bool warnedSize_ = false;
    float fixedStep_ = 1.0f / 60.0f;
    long nextFrame_ = 1;  // the number of the frame whose step comes next
    Uint64 last_ = SDL_GetPerformanceCounter();
    const double ticks_ = static_cast<double>(SDL_GetPerformanceFrequency());
};

WindowPlay::WindowPlay(std::unique_ptr<WindowRun> run) : run_(std::move(run)) {}
WindowPlay::~WindowPlay() = default;
Session& WindowPlay::session() {
    return run_->session();
}
bool WindowPlay::frame() {
    return run_->frame();
}
bool WindowPlay::paused() const {
    return run_->paused();
}
bool WindowPlay::finish(std::string& error) {
    return run_->finishRecording(error);
}

std::unique_ptr<WindowPlay> WindowPlay::open(const Options& options, std::string& error,
                                             int& exitCode) {
    GlContextConfig config;
    config.width = options.width;
    config.height = options.height;
    auto context = GlContext::create(config, error);
    if (!context) {
        error = "no display to open a window on (" + error + "); use --headless to run without one";
        exitCode = 3;
        return nullptr;
    }
    return open(options, std::move(context), error, exitCode);
}

std::unique_ptr<WindowPlay> WindowPlay::open(const Options& options,
                                             std::unique_ptr<GlContext> context, std::string& error,
                                             int& exitCode) {
    auto run = std::make_unique<WindowRun>(std::move(context));
    exitCode = 2;
    if (!run->session().start(options, error)) return nullptr;
    Log::info("Drawing with " + run->context().description());
    // Sound, when there is a device to play it on; the game plays on silently without one. (A
    // browser keeps its audio suspended until the page's first touch or key: see web/shell.html.)
    if (auto output = SdlAudioOutput::open(error)) {
        Log::info("Playing sound with " + output->description());
        Audio::of(run->session().world()).setOutput(std::move(output));
    } else {
        Log::info("No sound: " + error);
    }
    if (!options.recordFile.empty() && !run->startRecording(options, error)) return nullptr;
    run->restartClock();
    exitCode = 0;
    return std::unique_ptr<WindowPlay>(new WindowPlay(std::move(run)));
}

namespace {
#ifdef __EMSCRIPTEN__
void browserFrame(void* run) {
    if (!static_cast<WindowPlay*>(run)->frame()) emscripten_cancel_main_loop();
}
#endif
}  // namespace

int runWindow(const Options& options) {
    std::string error;
    int exitCode = 0;
    auto run = WindowPlay::open(options, error, exitCode);
    if (!run) {
        std::fprintf(stderr, "rivulet: %s\n", error.c_str());
        return exitCode;
    }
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
    if (!run->finish(error)) {
        std::fprintf(stderr, "rivulet: %s\n", error.c_str());
        return 2;
    }
    return 0;
#endif
}

}  // namespace rv
