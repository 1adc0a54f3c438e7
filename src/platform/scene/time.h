#pragma once
// The clocks of the frame.

namespace rv {

struct Time {
    /// The frame's duration in game time (scaled); inside a physics step, the step's duration.
    float deltaTime = 0;
    /// The frame's duration in real time.
    float unscaledDeltaTime = 0;
    /// The fixed physics step in game seconds; should stay fixed. Usually 0.02.
    float fixedDeltaTime = 0.02f;
    /// Game speed: 1 normal, 0 stopped (no physics steps run while it is 0).
    float timeScale = 1.0f;
    /// Game seconds since start (the sum of scaled frame durations).
    double time = 0;
    /// Real seconds since start.
    double unscaledTime = 0;
    /// Game seconds covered by the physics steps run so far.
    double fixedTime = 0;
    /// Frames begun since start (the first frame is 1).
    long frameCount = 0;
    /// A frame longer than this (seconds) is cut to it before scaling, so a stall does not
    /// unleash a burst of physics steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// At most this many physics steps run in one frame; the rest of the backlog is dropped.
    int maximumStepsPerFrame = 8;
    /// How far the frame's time is past the last physics step, in steps (0 to 1). What physics
    /// moves is drawn this far from its pose at the step before the last to its pose at the
    /// last, so 50 steps a second show smoothly at 60 or 120 frames. Drawing only: nothing that
    /// steps reads it. 1 (the latest pose) until a frame has set it.
    float physicsBlend = 1.0f;
    bool inPhysicsStep = false;
};

}  // namespace rv
