#pragma once
// The one game-wide tuning record: drag limits, handle and guide-line display, the end-of-level
// measuring animation and the phone configuration. Read-only while the game runs.
#include "platform/scene/asset.h"
#include "platform/tween/ease.h"

class SettingsSO : public rv::Asset {
  public:
    // The phone configuration: phone emitter blueprints, 1 fluid substep, phone cameras.
    bool mobileBuild = false;

    // GroundControl
    /// Largest distance (world units) a dragged point may take from its base point.
    float pointExtensionMax = 7.0f;
    /// Gap (world units) kept from a neighbour whose x a dragged point would cross.
    float xMovementLimit_Neigbors = 1.0f;

    // Points & Lines
    bool showGroundPoints = false;
    bool showGroundLines = false;
    /// The frame rate shows in a corner of the screen (also `--show-fps`).
    bool showFps = false;
    /// Added to a point's y to place its handle or guide-line vertex.
    float yPositionOffset = -0.5f;
    /// World z of handles and guide-line vertices, in front of the ground.
    float zPosition = -1.25f;

    // EndLevel Animations
    float initialMeterPositionX = -7.0f;
    float initialMeterMoveDuration = 1.5f;
    /// Seconds per score step of the arrow and bucket (a score of 0 counts as half a step).
    float arrowMoveDuration = 1.1f;
    float arrowMoveDelay = 0.5f;
    float confettiDelay = 3.0f;
    float UIDelay = 2.8f;
    rv::Ease ease = rv::Ease::Linear;
};
