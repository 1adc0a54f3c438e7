#pragma once
// Writes down the pointer and key events of a session as they reach the game, frame by frame, in
// the format that --input replays (docs/input-format.md), so a solution is recorded by playing it.
#include <string>
#include <vector>

#include "platform/app/input_script.h"

namespace rv {

class InputRecorder {
  public:
    /// `replay` is the command line that plays the recording back (written as a comment at the
    /// top, with the file's name left as FILE).
    explicit InputRecorder(std::string replay) : replay_(std::move(replay)) {}

    void add(const InputEvent& event) { events_.push_back(event); }
    void pointer(InputEvent::Kind kind, long frame, Vec2 position);
    void key(InputEvent::Kind kind, long frame, Key key);
    /// The number of frames the session ran, written down so a replay runs as long.
    void setFrames(long frames) { frames_ = frames; }

    const std::vector<InputEvent>& events() const { return events_; }
    /// The whole file: a comment with the replay command, then one event a line.
    std::string text() const;
    /// Writes text() to `file`; false with `error` when it cannot be written.
    bool save(const std::string& file, std::string& error) const;

  private:
    std::string replay_;
    std::vector<InputEvent> events_;
    long frames_ = 0;
};

/// The command line that replays a session started with `options` headless, with the recording
/// given as FILE (used for the recording's first comment).
struct Options;
std::string replayCommand(const Options& options);

}  // namespace rv
