#pragma once
// A recorded session of pointer and key events, one per line, by frame number, so a level can
// be replayed headless. The format is in docs/input-format.md:
//
//   # comments and blank lines are skipped
//   120 down 640 360     pointer pressed at screen pixel (640, 360), from the bottom left
//   121 move 650 362     pointer moved (held or not)
//   150 up 700 380       pointer released
//   200 key Right        a key tapped (down this frame)
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/input/input.h"

namespace rv {

struct InputEvent {
    enum class Kind { Down, Move, Up, Key, KeyUp } kind = Kind::Move;
    long frame = 0;
    Vec2 position{0, 0};
    Key key = Key::Unknown;
};

class InputScript {
  public:
    /// Parses the text; nullopt with `error` ("LINE: what is wrong") on the first bad line.
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    static std::optional<InputScript> load(const std::string& file, std::string& error);
    /// One event as a line of the format ("120 down 640 360"), positions written so that they
    /// read back to the same floats.
    static std::string formatEvent(const InputEvent& event);

    /// Feeds every event of `frame` to the input.
    void apply(long frame, Input& input) const;
    /// The events of `frame`, in file order.
    std::span<const InputEvent> eventsOf(long frame) const;
    const std::vector<InputEvent>& events() const { return events_; }
    long lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

  private:
    std::vector<InputEvent> events_;  // sorted by frame, file order within a frame
};

}  // namespace rv
