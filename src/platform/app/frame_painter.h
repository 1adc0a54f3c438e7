#pragma once
// One picture of the world: its backdrop canvases, its scene through the main camera, then its
// user interface on top.
// Every front end that draws (window, screenshots, tests) draws through this.
#include "platform/base/math.h"

namespace rv {

class World;
class Renderer;

/// Draws the world into the current framebuffer of `viewport` pixels.
void paintFrame(World& world, Renderer& renderer, IVec2 viewport);

}  // namespace rv
