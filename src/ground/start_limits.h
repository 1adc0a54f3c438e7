#pragma once
// Ground points that start outside the limits a drag puts on them. The first press near such a
// point pulls it inside at once, away from where the level put it (say, off the glass's rim),
// and nothing brings it back but a retry; the content checker reports them.
#include <vector>

#include "platform/scene/reflection.h"

class TouchControl;

/// One note for every movable control point of `touch`'s ground splines that starts beyond the
/// goal limit or across a neighbour (originalPoint mode), or out of its partner's reach
/// (adjacentPoint mode). Each names the spline object, the point's global index and the limit.
std::vector<rv::ContentNote> CheckStartLimits(const TouchControl& touch);
