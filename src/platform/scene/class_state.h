#pragma once
// Class-wide state of the game (instance handles, handler lists) lives for a whole run. A run is
// one world, so each new world starts it afresh: classes register how to reset it.
#include <functional>

namespace rv {

class ClassState {
  public:
    /// Registers a reset; returns true so it can initialise a static at load time.
    static bool onNewRun(std::function<void()> reset);
    /// Runs every registered reset (each new world does).
    static void resetAll();
};

}  // namespace rv
