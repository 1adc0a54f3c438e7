#pragma once
// The desktop front end: a resizable, high-density-aware window with vsync, the mouse's left
// button or the first touch as the pointer, the keyboard's keys, F11 for full screen. Game time
// stops while the window is hidden or minimised.
#include <memory>
#include <string>

#include "platform/app/options.h"
#include "platform/app/session.h"

namespace rv {

class GlContext;
class WindowRun;

/// A window and the session it shows, one frame at a time: what runWindow plays, and what a test
/// drives with events queued in SDL.
class WindowPlay {
  public:
    /// Opens the window, starts the session and, with --record, the recording. nullptr with
    /// `error` and the exit code (3: no display, 2: a bad set-up) when it cannot.
    static std::unique_ptr<WindowPlay> open(const Options& options, std::string& error,
                                            int& exitCode);
    /// The same in a context made by the caller (a test's offscreen one).
    static std::unique_ptr<WindowPlay> open(const Options& options,
                                            std::unique_ptr<GlContext> context, std::string& error,
                                            int& exitCode);
    ~WindowPlay();
    Session& session();
    /// Events, a step of game time, a picture; false once the player closed the window.
    bool frame();
    bool paused() const;
    /// Writes the recording, if there is one, with the number of frames run.
    bool finish(std::string& error);

  private:
    explicit WindowPlay(std::unique_ptr<WindowRun> run);
    std::unique_ptr<WindowRun> run_;
};

/// Plays until the window closes (or options.frames frames); returns the exit code. Without a
/// display it says so on one line and returns non-zero.
int runWindow(const Options& options);

}  // namespace rv
