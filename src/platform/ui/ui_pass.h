#pragma once
// Draws every canvas over the scene (lower sorting orders first), each object's graphics in
// tree order so that later siblings and children cover earlier ones.
#include <functional>

#include "platform/base/math.h"

namespace rv {

class World;
class Renderer;
class Component;
class UiGraphic;

/// Calls `fn` for every visible graphic of every canvas, in drawing order.
void forEachUiGraphic(World& world, const std::function<void(Component&, UiGraphic&)>& fn);
/// Draws the user interface into the screen pass of `renderer` on a view of `viewport` pixels.
void drawUserInterface(World& world, Renderer& renderer, IVec2 viewport);

}  // namespace rv
