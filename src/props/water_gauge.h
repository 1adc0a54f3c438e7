#pragma once
// A liquid container that shows how much water lies in a part of the level: the water counted
// in a box, drawn as the container's fill level.
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/fluid/fluid_box_query.h"
#include "platform/scene/component.h"

class Liquid;
namespace rv {
class FluidSolver;
}

/// Every frame counts the water particles in a box centred on this object and moves the fill of
/// a liquid container toward the share of the box they would fill at rest (each takes the square
/// of the particle spacing), at most `fillSpeed` a second, so the drawn level follows the water's
/// own, rising smoothly as water arrives and falling as it leaves, whatever size the particles.
/// Water pouring in stirs the container's slosh; the first time the level reaches `tintAt` the
/// liquid takes `fullTint`.
class WaterGauge : public rv::Component {
  public:
    /// The water measured; when unset, the world's first solver.
    rv::Ref<rv::FluidSolver> solver;
    /// The container shown; when unset, the Liquid on this object.
    rv::Ref<Liquid> liquid;
    /// Edge lengths of the measured box, world units, centred on this object's position in the
    /// water's plane: usually the container's inside, so that full water shows a full container.
    rv::Vec3 size{1, 1, 1};
    /// Fill per second the drawn level moves toward the measured one (1 is the whole container).
    float fillSpeed = 0.5f;
    /// Slosh per unit of fill that arrives (how much pouring water stirs the surface); 0 keeps it
    /// still. Usually 0.1 to 0.5.
    float stir = 0.2f;
    /// The shown fill that counts as full (above 1: never).
    float tintAt = 2.0f;
    /// The colour the liquid turns, animated by its FillColor, once it is full.
    rv::Color fullTint{1, 1, 1, 1};

    /// The fill the water in the box asks for now, 0 to 1.
    float Measured() const { return _measured; }
    /// The fill drawn now, 0 to 1.
    float Shown() const { return _shown; }
    /// Particles in the box at the latest count.
    int Count() const { return _count; }
    /// Whether the level has reached `tintAt` (it stays true once it has).
    bool Filled() const { return _filled; }

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void Measure();
    void Show(float fill);

    rv::FluidBoxHits _hits;
    float _measured = 0;
    float _shown = 0;
    int _count = 0;
    bool _filled = false;
};
