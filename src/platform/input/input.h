#pragma once
// What the player did this frame: the primary pointer (mouse button 0 or the first touch) and keys.
// A front end feeds events in; game code reads the state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/base/math.h"

namespace rv {

enum class Key : int {
    Unknown = 0,
    Left,
    Right,
    Up,
    Down,
    Space,
    Enter,
    Escape,
    F11,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
};

/// "Left", "Space", "R", "F11"... (case-insensitive); Unknown when the name is not a key.
Key keyFromName(std::string_view name);
const char* keyName(Key key);

class Input {
  public:
    // Read by the game. Screen positions are in pixels from the bottom-left corner of the view.
    bool pointerDown() const { return down_; }
    bool pointerHeld() const { return held_; }
    bool pointerUp() const { return up_; }
    Vec2 pointerPosition() const { return position_; }
    bool keyDown(Key key) const { return keysDown_.count(static_cast<int>(key)) != 0; }
    bool keyHeld(Key key) const { return keysHeld_.count(static_cast<int>(key)) != 0; }
    /// The view's size in pixels (for screen-to-world projections).
    Vec2 screenSize() const { return screenSize_; }
    /// Pixels per point: how many of the view's pixels make one of the platform's points (a
    /// CSS pixel in a browser, a window unit on a high-density desktop screen). Sizes a thumb or
    /// an eye must be able to use are given in points. Usually 1 to 3.
    float pointScale() const { return pointScale_; }

    // Fed by a front end, between frames.
    void pointerPress(Vec2 position);
    void pointerMove(Vec2 position);
    void pointerRelease(Vec2 position);
    void keyPress(Key key);
    void keyRelease(Key key);
    void setScreenSize(Vec2 size) { screenSize_ = size; }
    void setPointScale(float pixelsPerPoint) {
        pointScale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
    }
    /// Clears the went-down and went-up flags; the world calls it at the end of each frame.
    void endFrame();

  private:
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_{0, 0};
    Vec2 screenSize_{1280, 720};
    float pointScale_ = 1.0f;
    std::unordered_set<int> keysDown_, keysHeld_;
};

}  // namespace rv
