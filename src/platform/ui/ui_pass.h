#pragma once
// Draws the canvases over the scene, or those behind it (lower sorting orders first), each
// object's graphics in tree order so that later siblings and children cover earlier ones.
#include <functional>

#include "platform/base/math.h"

namespace rv {

class World;
class Renderer;
class Component;
class UiGraphic;

/// Which canvases: those over the scene (the user interface) or those behind it (backdrops).
enum class UiLayer { OverScene, BehindScene };

/// Calls `fn` for every visible graphic of every canvas of `layer`, in drawing order.
void forEachUiGraphic(World& world, const std::function<void(Component&, UiGraphic&)>& fn,
                      UiLayer layer = UiLayer::OverScene);
/// Draws the canvases of `layer` into the screen pass of `renderer` on a view of `viewport`
/// pixels.
void drawUserInterface(World& world, Renderer& renderer, IVec2 viewport,
                       UiLayer layer = UiLayer::OverScene);

}  // namespace rv
