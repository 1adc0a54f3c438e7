#pragma once
// Lines drawn over the level (the edit mode's handles, collider outlines, drag limits): each
// frame a list of polylines in the plane of the level, drawn in front of everything yet covering
// exactly the points they mark.
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/world.h"

namespace rv {
class LineRenderer;
}

struct OverlayLine {
    std::vector<rv::Vec3> points;  // world positions (the level's plane, usually z = 0)
    rv::Color color;
    float width = 3;  // in pixels
    bool loop = false;
};

class OverlayLines {
  public:
    explicit OverlayLines(rv::World& world) : world_(world) {}
    /// Shows `lines` from now on (an empty list hides them all).
    void show(const std::vector<OverlayLine>& lines);

    /// A closed circle, a square (axis-aligned, `half` its half width) and a diamond.
    static OverlayLine circle(rv::Vec2 center, float radius, rv::Color color, float width,
                              int segments = 24);
    static OverlayLine square(rv::Vec2 center, float half, rv::Color color, float width);
    static OverlayLine diamond(rv::Vec2 center, float half, rv::Color color, float width);

    /// World units a pixel spans on the level's plane, as the main camera sees it now (0 without
    /// a camera).
    static float worldPerPixel(rv::World& world);

  private:
    rv::World& world_;
    rv::Ref<rv::SceneObject> root_;
    std::vector<rv::Ref<rv::LineRenderer>> pool_;
};
