/*
 * Blends two measures into one bar value each frame: the share of the loading screen's wait that
 * has passed, and the progress Loader reports. The result drives the fill's right anchor.
 */
#include "levelflow/loading_bar.h"

#include <algorithm>

#include "levelflow/loader.h"
#include "levelflow/loading_screen.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

void LoadingBar::onFirstFrame() {
    if (!loadingScreen) loadingScreen.reset(world().findFirst<LoadingScreen>());
}

void LoadingBar::onFrame() {
    _elapsed += world().time().deltaTime;
    const LoadingScreen* screen = loadingScreen.get();
    // Without a loading screen the bar assumes one second; a wait of zero or less counts as over,
    // which also avoids dividing by zero.
    const float wait = screen ? screen->levelLoadDelay : 1.0f;
    const float waited = wait > 0 ? std::min(1.0f, _elapsed / wait) : 1.0f;
    // The wait fills most of the bar; the load itself (which replaces this scene) the rest.
    const float load = waited < 1.0f ? 0.0f : Loader::GetLoadingProgress();
    // The previous value is the lower bound, so the bar cannot slide back. One second into a
    // two-second wait gives 0.9 * 0.5 = 0.45.
    _progress = std::clamp(0.9f * waited + 0.1f * load, _progress, 1.0f);
    if (rv::Transform* f = fill.get())
        if (rv::RectLayout* r = f->rect())
            r->anchorMax.x = r->anchorMin.x + (1.0f - r->anchorMin.x) * _progress;
}
