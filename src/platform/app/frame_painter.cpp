/*
 * Draws a frame in a fixed order, handing the backdrop canvases to the scene draw as a callback so
 * that the renderer decides when they go in.
 */
#include "platform/app/frame_painter.h"

#include "platform/render/renderer.h"
#include "platform/ui/ui_pass.h"

namespace rv {

void paintFrame(World& world, Renderer& renderer, IVec2 viewport) {
    renderer.drawScene(world, viewport,
                       [&] { drawUserInterface(world, renderer, viewport, UiLayer::BehindScene); });
    drawUserInterface(world, renderer, viewport);
    renderer.endFrame();
}

}  // namespace rv
