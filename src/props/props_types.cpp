/*
 * Binds the level props to the type registry: each component gets a string name, and its authored
 * members get field names tied to member pointers. State that a prop works out while running, such
 * as the switch's index or the gauge's fill, is left out.
 */
#include "props/props_types.h"

#include "goal/liquid.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflection.h"
#include "props/bubble.h"
#include "props/fps_counter.h"
#include "props/pipe_rotate.h"
#include "props/water_gauge.h"

namespace {

// The authored fields of either kind of bubble.
template <class T>
void bubbleFields(rv::TypeBuilder<T> b) {
    // The pointers name the shared base class, so one list serves both bubbles. callOnce is not
    // among the fields, because it records that a pop has happened.
    b.field("scale", &TappedBubble::scale)
        .field("duration", &TappedBubble::duration)
        .field("raycastRange", &TappedBubble::raycastRange);
}

}  // namespace

void RegisterPropsTypes(rv::TypeRegistry& r) {
    r.component<PipeRotate>("PipeRotate").field("rotationDuration", &PipeRotate::rotationDuration);
    r.component<PipeRotationSwitch>("PipeRotationSwitch")
        .field("angles", &PipeRotationSwitch::angles)
        .field("punchForce", &PipeRotationSwitch::punchForce)
        .field("punchDuration", &PipeRotationSwitch::punchDuration)
        .field("raycastRange", &PipeRotationSwitch::raycastRange);
    r.component<WaterWheel>("WaterWheel").field("duration", &WaterWheel::duration);
    r.component<AddForce>("AddForce")
        .field("force", &AddForce::force)
        .field("delay", &AddForce::delay);
    // The label is not a field, since the counter takes it from its own object on the first frame.
    r.component<FPSCounter>("FPSCounter").field("settings", &FPSCounter::settings);
    bubbleFields(r.component<Bubble>("Bubble"));
    bubbleFields(r.component<BubbleSphere>("BubbleSphere"));
    r.component<BubbleWater>("BubbleWater")
        .field("duration", &BubbleWater::duration)
        .field("swayAngle", &BubbleWater::swayAngle);
    r.component<MaskObject>("MaskObject")
        .field("meshRenderers", &MaskObject::meshRenderers)
        .field("renderQueue", &MaskObject::renderQueue);
    // solver and liquid may stay unset: the gauge then looks for them itself on its first frame.
    r.component<WaterGauge>("WaterGauge")
        .field("solver", &WaterGauge::solver)
        .field("liquid", &WaterGauge::liquid)
        .field("size", &WaterGauge::size)
        .field("fillSpeed", &WaterGauge::fillSpeed)
        .field("stir", &WaterGauge::stir)
        .field("tintAt", &WaterGauge::tintAt)
        .field("fullTint", &WaterGauge::fullTint);
}
