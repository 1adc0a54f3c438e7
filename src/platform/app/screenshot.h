#pragma once
// The headless screenshot front end: runs the game with the fixed frame time and no display,
// and draws one frame with Mesa's software renderer into a PNG.
#include "platform/app/options.h"

namespace rv {

/// Runs to options.screenshotFrame (or options.frames, if later) and writes the PNG; returns
/// the exit code.
int runScreenshot(const Options& options);

}  // namespace rv
