// The font that ships in the game's assets, loaded into a world for the text tests.
#pragma once

#include <cstdlib>

#include "platform/assets/assets.h"
#include "platform/scene/world.h"
#include "platform/text/font.h"
#include "platform/text/font_library.h"

namespace text_tests {

// Aborts when the bundled font cannot be read: every test of the file would fail on it anyway.
inline const rv::Font& bundledFont(rv::World& world) {
    rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
    const rv::Font* f = rv::FontLibrary::of(world).get();
    if (!f) std::abort();
    return *f;
}

}  // namespace text_tests
