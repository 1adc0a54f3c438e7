#pragma once
// What the level's invisible parts look like in its plane: every collider's outline (triggers in
// a colour of their own) and how far a drag may take each ground point. The edit mode's O key
// shows them, in play as in the edit mode.
#include <vector>

#include "editor/overlay_lines.h"

/// Outlines of the colliders of the loaded scenes, at the level's plane.
std::vector<OverlayLine> ColliderOutlines(rv::World& world, float pixelWidth);
/// For each movable ground point of the touch control: the circle its drag stays within and the
/// goal limit that no point is dragged past.
std::vector<OverlayLine> DragLimitOutlines(rv::World& world, float pixelWidth);
