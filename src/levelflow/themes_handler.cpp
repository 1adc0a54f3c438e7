/*
 * Picks an index on the first frame and copies that theme's colours and picture to the targets
 * that are set. A missing target is skipped without affecting the others.
 */
#include "levelflow/themes_handler.h"

#include <string>

#include "levelflow/themes.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"

void ThemesHandler::onFirstFrame() {
    const int n = themes ? static_cast<int>(themes->themes.size()) : 0;
    // With an empty list no draw is made; SetTheme() then receives the authored index and refuses
    // it with a warning.
    if (randomTheme && n > 0) index = rv::Random::range(0, n);
    SetTheme(index);
}

void ThemesHandler::SetTheme(int i) {
    const int n = themes ? static_cast<int>(themes->themes.size()) : 0;
    // Guards the element access below: with three themes, 0 to 2 pass while -1 and 3 leave the
    // level as it is.
    if (i < 0 || i >= n) {
        rv::Log::warning(displayName() + ": theme index " + std::to_string(i) +
                         " is outside the theme list (" + std::to_string(n) +
                         (n == 1 ? " theme" : " themes") + "); no theme is applied");
        return;
    }
    const Themes& t = themes->themes[static_cast<size_t>(i)];
    if (rv::Image* bg = bgImage.get()) {
        bg->sprite = t.bgTexture;
        bg->texture.reset();
        bg->setColor(t.bgColor);
    }
    if (groundMaterial) {
        groundMaterial->setColor(t.groundColor);
        groundMaterial->setColor(kEmissionProperty, t.groundEmissionColor);
    }
    // The mesh's own copy is written separately from the shared material, so both end up with the
    // same two colours.
    if (rv::MeshRenderer* mesh = groundMesh.get()) {
        rv::Material& own = mesh->material();
        own.setColor(t.groundColor);
        own.setColor(kEmissionProperty, t.groundEmissionColor);
    }
}
