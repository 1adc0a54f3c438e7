/*
 * Runs the game without a window and saves one frame as a picture. The input script, the drawing
 * context and the session are set up in turn, and a failure in any of them ends the run with a
 * message and an exit code. The loop then applies a frame's input and steps the world; on the
 * chosen frame it also paints, reads the pixels back and writes the file.
 */
#include "platform/app/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/app/frame_painter.h"
#include "platform/app/input_script.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/gl_context.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace rv {

int runScreenshot(const Options& options) {
    std::optional<InputScript> script;
    std::string error;
    if (!options.inputFile.empty()) {
        script = InputScript::load(options.inputFile, error);
        if (!script) {
            std::fprintf(stderr, "rivulet: %s\n", error.c_str());
            return 2;
        }
    }
    GlContextConfig config;
    config.headless = true;
    config.width = options.width;
    config.height = options.height;
    auto context = GlContext::create(config, error);
    if (!context) {
        std::fprintf(stderr, "rivulet: cannot draw headless: %s\n", error.c_str());
        return 3;
    }
    // Declared after the context, the session and the renderer are destroyed before it, so the
    // context outlives both.
    Session session;
    if (!session.start(options, error)) {
        std::fprintf(stderr, "rivulet: %s\n", error.c_str());
        return 2;
    }
    const IVec2 size(options.width, options.height);
    Renderer renderer;
    Input& input = session.world().input();
    // An ungiven --frames is -1, so the screenshot's frame wins. With --screenshot-frame 5 and
    // --frames 20 the picture is written at 5 and the game runs on to 20.
    const long frames = std::max(options.screenshotFrame, options.frames);
    bool written = false;
    for (long f = 1; f <= frames; ++f) {
        if (script) script->apply(f, input);
        session.step(options.frameTime);
        if (f != options.screenshotFrame) continue;
        paintFrame(session.world(), renderer, size);
        written = writePng(options.screenshot, size.x, size.y, renderer.readPixels(size));
        if (!written) {
            std::fprintf(stderr, "rivulet: cannot write the screenshot to %s\n",
                         options.screenshot.c_str());
            return 1;
        }
        const RenderStats& st = renderer.stats();
        Log::info("Screenshot of frame " + std::to_string(f) + " (" + std::to_string(size.x) + "x" +
                  std::to_string(size.y) + ", " + std::to_string(st.drawCalls) +
                  " draw calls) written to " + options.screenshot);
    }
    return written ? 0 : 1;
}

}  // namespace rv
