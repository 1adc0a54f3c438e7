/*
 * Keeps the stored choice, the audio and the icon in step with a single flag. Creation reads the
 * flag from the store, a toggle flips and writes it, and both end in Apply().
 */
#include "levelflow/mute_button.h"

#include "platform/audio/audio.h"
#include "platform/scene/world.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/image.h"

MuteButton::MuteButton() {
    exposeMethod("Toggle", [this] { Toggle(); });
}

void MuteButton::onCreate() {
    _muted = world().store().getInt(kKey, 0) != 0;
    Apply();
}

void MuteButton::Toggle() {
    _muted = !_muted;
    world().store().setInt(kKey, _muted ? 1 : 0);
    Apply();
    // Heard only when the sound comes back on.
    rv::Audio::of(world()).play("tap");
}

void MuteButton::Apply() {
    rv::Audio::of(world()).setMuted(_muted);
    if (rv::Image* image = icon.get()) {
        image->sprite = _muted ? soundOff : soundOn;
        // Drops the texture held for the previous path, so it does not linger after `sprite`
        // changes.
        image->texture.reset();
    }
}
