#include "levelflow/hand_ui.h"

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layout.h"

namespace {
rv::Image* imageOf(rv::Transform* t) {
    return t ? t->object().getComponent<rv::Image>() : nullptr;
}
}  // namespace

Hand_UI::Hand_UI() {
    exposeMethod("EnableHand", [this] { EnableHand(); });
    exposeMethod("EnableCircle", [this] { EnableCircle(); });
    exposeMethod("DisableHand", [this] { DisableHand(); });
}

void Hand_UI::onCreate() {
    rv::Transform* ring = circle.get();
    if (!ring) {
        rv::Log::warning(displayName() + " has no circle: the rings will not show");
        return;
    }
    _inCircle.reset(ring->child(0));
    _outCircle.reset(ring->child(1));
    if (const rv::Image* inner = imageOf(ring->child(0))) _origFade = inner->color.a;
    _origScale = ring->localScale();
}

void Hand_UI::onFrame() {
    const rv::Input& input = world().input();
    // A press and a release may land in one frame: a quick tap (pressed, then let go) or a
    // let-go followed by a new press. Each is answered in the order it happened.
    if (input.pointerUp() && input.pointerHeld()) Release();
    if (input.pointerDown())
        Click();
    else if (input.pointerHeld())
        Hold();
    if (input.pointerUp() && !input.pointerHeld()) Release();
}

void Hand_UI::Click() {
    if (rv::Transform* h = hand.get()) {
        h->object().setActive(true);
        // A fade-out still running from the last release would otherwise take the opacity back
        // once this fade-in ends.
        rv::TweenEngine::of(world()).kill(h);
    }
    cancelCallsLater();
    callLater("EnableHand", 0.1f);
    fade(hand.get(), 1.0f, 0.05f);
    callLater("EnableCircle", clickRotationDuration);
}

void Hand_UI::Hold() {
    PlaceAt(world().input().pointerPosition());
}

void Hand_UI::ShowHintAt(rv::Vec2 screen, bool pressed) {
    if (rv::Transform* h = hand.get()) {
        h->object().setActive(true);
        if (rv::Image* image = imageOf(h)) image->color.a = 1.0f;
    }
    setPicture(pressed ? tap : release);
    PlaceAt(screen);
}

void Hand_UI::PlaceAt(rv::Vec2 pointer) {
    rv::Transform& t = transform();
    const rv::Input& input = world().input();
    rv::RectLayout* layout = t.rect();
    if (!layout || !t.parent()) {
        t.setPosition({pointer.x, pointer.y, 0});
        return;
    }
    // A user-interface object is placed by its anchored position in canvas units, so the
    // pointer's pixels become the offset of its pivot from its anchors.
    const rv::Vec2 screen = input.screenSize();
    const rv::ScreenRect parent = rv::screenRectOf(*t.parent(), screen);
    const rv::Canvas* canvas = rv::canvasOf(t);
    const float scale = canvas ? canvas->scaleFor(screen) : 1.0f;
    const rv::Vec2 anchorMin = parent.min + layout->anchorMin * parent.size();
    const rv::Vec2 anchorMax = parent.min + layout->anchorMax * parent.size();
    const rv::Vec2 anchor = anchorMin + (anchorMax - anchorMin) * layout->pivot;
    layout->anchoredPosition = (pointer - anchor) / (scale > 0 ? scale : 1.0f);
}

void Hand_UI::Release() {
    StopTween();
    // A press shorter than the animations leaves their steps pending: they must not run now.
    cancelCallsLater();
    setPicture(release);
    callLater("DisableHand", clickRotationDuration);
    rv::Transform* ring = circle.get();
    if (!ring) return;
    rv::Tweens& tweens = rv::TweenEngine::of(world());
    const float seconds = 2.0f * clickRotationDuration;
    rv::Sequence& s = tweens.sequence();
    s.append(rv::tweenLocalScale(tweens, *ring, rv::Vec3(releaseScale), seconds));
    if (rv::Tween* t = fade(_inCircle.get(), 0.0f, seconds)) s.join(*t);
    if (rv::Tween* t = fade(_outCircle.get(), 0.0f, seconds)) s.join(*t);
}

void Hand_UI::EnableCircle() {
    StopTween();
    rv::Transform* ring = circle.get();
    if (!ring) return;
    ring->object().setActive(true);
    ring->setLocalScale(_origScale);
    fade(_inCircle.get(), _origFade, 0.5f * clickRotationDuration);
    fade(_outCircle.get(), _origFade, 0.5f * clickRotationDuration);
}

void Hand_UI::EnableHand() {
    setPicture(tap);
}

void Hand_UI::DisableHand() {
    fade(hand.get(), 0.0f, clickRotationDuration);
}

void Hand_UI::StopTween() {
    rv::Tweens& tweens = rv::TweenEngine::of(world());
    for (rv::Transform* t : {hand.get(), circle.get(), _inCircle.get(), _outCircle.get()})
        if (t && tweens.isTweening(t)) tweens.kill(t);
}

rv::Tween* Hand_UI::fade(rv::Transform* part, float alpha, float seconds) {
    rv::Image* image = imageOf(part);
    if (!image) return nullptr;
    // Keyed on the part's transform, so that StopTween's kills by transform end fades too.
    return &rv::TweenEngine::of(world()).to(
        part, image->lifeToken(), [image] { return image->color.a; },
        [image](float a) { image->color.a = a; }, alpha, seconds);
}

void Hand_UI::setPicture(const std::string& path) {
    rv::Image* image = imageOf(hand.get());
    if (!image) return;
    image->sprite = path;
    image->texture.reset();  // a picture set in code would hide the one named here
}
