#pragma once
// The tween engine as a service of the world: updated once a frame after the every-frame calls.
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace rv {

/// Game time is the frame's scaled duration; tweens set to real time use the unscaled one.
class TweenEngine : public Service, public Tweens {
  public:
    explicit TweenEngine(World& world) : world_(world) {}

    void lateFrame(float dt) override { update(dt, world_.time().unscaledDeltaTime); }

    /// The engine of `world`, made on first use.
    static TweenEngine& of(World& world) { return world.service<TweenEngine>(); }
    /// The engine of the current world (World::current()).
    static TweenEngine& current() { return of(World::current()); }

  private:
    World& world_;
};

}  // namespace rv
