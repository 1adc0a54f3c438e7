#pragma once
// The desktop front end: a resizable, high-density-aware window with vsync, the mouse's left
// button or the first touch as the pointer, the keyboard's keys, F11 for full screen. Game time
// stops while the window is hidden or minimised.
#include "platform/app/options.h"

namespace rv {

/// Plays until the window closes (or options.frames frames); returns the exit code. Without a
/// display it says so on one line and returns non-zero.
int runWindow(const Options& options);

}  // namespace rv
