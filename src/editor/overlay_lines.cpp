/*
 * Draws marker lines nearer to the camera than the level without shifting them on screen. The
 * caller hands show the whole list each time; show fits a pool of line renderers to it, pulls the
 * points toward the eye and scales the pixel widths to match. worldPerPixel supplies that scale
 * from the camera's distance to z = 0 and its field of view. The shape builders only fill in
 * descriptions and touch no scene object.
 */
#include "editor/overlay_lines.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/scene_object.h"

namespace {
// The share of the way from the camera to the level's plane that the lines are drawn at: in
// front of all of the level (whose depth stays within a few units of its plane).
constexpr float kDepthShare = 0.35f;
constexpr int kOrder = 30000;
}  // namespace

float OverlayLines::worldPerPixel(rv::World& world) {
    rv::Camera* camera = rv::Camera::main(world);
    if (!camera) return 0;
    const float distance = std::fabs(camera->transform().position().z);
    const float height = world.input().screenSize().y;
    if (!(height > 0)) return 0;
    // The height in view at that distance, shared among the screen's pixels: 10 units away with a
    // 60 degree view and 1000 pixels, 2 * 10 * tan(30 degrees) / 1000 is about 0.0115 units.
    return 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * rv::kDegToRad) / height;
}

void OverlayLines::show(const std::vector<OverlayLine>& lines) {
    rv::Camera* camera = rv::Camera::main(world_);
    if (!root_) {
        rv::SceneObject& root = world_.createObject("Edit Overlay", &world_.keptScene());
        root_.reset(&root);
    }
    // The pool only grows; spare renderers are emptied below and filled again when a longer list
    // comes.
    while (pool_.size() < lines.size()) {
        rv::SceneObject& o = world_.createObject("Line", &world_.keptScene());
        o.transform().setParent(&root_->transform(), false);
        rv::LineRenderer& line = o.addComponent<rv::LineRenderer>();
        line.order = kOrder;
        pool_.emplace_back(&line);
    }
    const rv::Vec3 eye = camera ? camera->transform().position() : rv::Vec3(0, 0, -10);
    const float perPixel = worldPerPixel(world_);
    for (size_t i = 0; i < pool_.size(); ++i) {
        rv::LineRenderer* line = pool_[i].get();
        if (!line) continue;
        if (i >= lines.size() || !camera) {
            line->positions.clear();
            continue;
        }
        const OverlayLine& l = lines[i];
        line->positions.clear();
        // Each point slides along its line of sight toward the eye, so it covers the same pixel.
        for (const rv::Vec3& p : l.points) {
            // With the share at 0.35, a point 10 units from the eye is drawn 6.5 units from it.
            const float t = 1.0f - kDepthShare;
            line->positions.push_back(eye + (p - eye) * t);
        }
        // A nearer line would look thicker, so the width shrinks by the same 0.65 as the distance.
        line->width = l.width * perPixel * (1.0f - kDepthShare);
        line->color = l.color;
        line->loop = l.loop;
    }
}

OverlayLine OverlayLines::circle(rv::Vec2 center, float radius, rv::Color color, float width,
                                 int segments) {
    OverlayLine l{{}, color, width, true};
    for (int i = 0; i < segments; ++i) {
        // The full turn itself is left out, as loop joins the last point to the first; 24 segments
        // step by 15 degrees.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        l.points.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a), 0);
    }
    return l;
}

OverlayLine OverlayLines::square(rv::Vec2 c, float h, rv::Color color, float width) {
    return {{{c.x - h, c.y - h, 0},
             {c.x + h, c.y - h, 0},
             {c.x + h, c.y + h, 0},
             {c.x - h, c.y + h, 0}},
            color,
            width,
            true};
}

OverlayLine OverlayLines::diamond(rv::Vec2 c, float h, rv::Color color, float width) {
    return {{{c.x, c.y - h, 0}, {c.x + h, c.y, 0}, {c.x, c.y + h, 0}, {c.x - h, c.y, 0}},
            color,
            width,
            true};
}
