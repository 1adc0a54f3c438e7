#include "levelflow/drag_hint.h"

#include <algorithm>

#include "levelflow/hand_ui.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

void DragHint::onFrame() {
    if (_done) return;
    rv::World& w = world();
    if (w.input().pointerDown()) {
        // The player has taken over; the hand is theirs again.
        _done = true;
        return;
    }
    if (!_hand) _hand.reset(w.findFirst<Hand_UI>());
    Hand_UI* hand = _hand.get();
    _time += w.time().deltaTime;
    rv::Camera* camera = rv::Camera::main(w);
    if (!hand || !camera || _time < delay) return;
    const float cycle = duration + pause;
    const float t = std::fmod(_time - delay, cycle > 0 ? cycle : 1.0f);
    // How far along the drag the hand is, eased as a finger moves: slow off the mark, slow
    // into place.
    const float along = duration > 0 ? std::min(1.0f, t / duration) : 1.0f;
    const float eased = along * along * (3.0f - 2.0f * along);
    const rv::Vec2 at = from + (to - from) * eased;
    // On the pointer's plane, where a press would reach the point.
    const rv::Vec3 screen = camera->worldToScreenPoint({at.x, at.y, -1.0f}, w.input().screenSize());
    hand->ShowHintAt({screen.x, screen.y}, along < 1.0f);
}
