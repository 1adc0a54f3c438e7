/*
 * Turns camera settings and an object's pose into view and projection matrices, and converts
 * between screen points and world space. Pixels become a ray through the field of view's tangent,
 * while world points go through both matrices and the perspective divide. The free functions work
 * without a camera: they meet rays with planes and work out the field of view or eye position that
 * fits a given area.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace rv {

bool rayPlane(const Ray& ray, Vec3 normal, float distance, float& t) {
    const float denom = glm::dot(normal, ray.direction);
    // A nearly parallel ray would divide by almost zero; t is left unwritten here.
    if (std::fabs(denom) < 1e-9f) return false;
    t = (distance - glm::dot(normal, ray.origin)) / denom;
    return t >= 0;
}

float fieldOfViewToShowWidth(float fieldOfView, float aspect, Vec3 eye, float minX, float maxX,
                             float planeZ) {
    const float depth = planeZ - eye.z;
    // The eye may stand off the range's middle, so the farther edge decides.
    const float halfWidth = std::max(eye.x - minX, maxX - eye.x);
    if (!(maxX > minX) || !(depth > 0) || !(aspect > 0) || !(halfWidth > 0)) return fieldOfView;
    // With halfWidth 10, depth 10 and aspect 1 this is 2 * atan(1), or 90 degrees.
    const float needed = 2.0f * std::atan(halfWidth / (depth * aspect)) / kDegToRad;
    // Just short of a half turn: a perspective view cannot open wider.
    return std::max(fieldOfView, std::min(needed, 179.0f));
}

Vec3 eyeToFrame(Vec2 min, Vec2 max, float planeZ, float fieldOfView, float aspect, float fill,
                float topClear) {
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = glm::max(max - min, Vec2(0.0f)) * 0.5f;
    const float tanHalf = std::tan(0.5f * fieldOfView * kDegToRad);
    // A half height of 4 with topClear 0.2 and fill 1 gives halfHeight 4 / 0.8 = 5. The eye then
    // rises by 1, leaving 2 of the view's 10 units clear at the top.
    const float below = 1.0f - std::clamp(topClear, 0.0f, 0.9f);
    const float halfHeight =
        (aspect > 0 ? std::max(half.y / below, half.x / aspect) : half.y / below) /
        (fill > 0 ? fill : 1.0f);
    const float distance = halfHeight > 0 && tanHalf > 0 ? halfHeight / tanHalf : 10.0f;
    // The view's middle stands above the rectangle's by the band kept clear at the top.
    return {centre.x, centre.y + (1.0f - below) * halfHeight, planeZ - distance};
}

Camera* Camera::main(World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.findAll<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().compareTag("MainCamera")) return c;
        // Only a fallback: the search goes on for a tagged camera.
        if (!first) first = c;
    }
    return first;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Vec3 p = t.position();
    const Vec3 r = t.right(), u = t.up(), f = t.forward();
    // Rows: camera right, camera up, camera backward (view space looks down -z).
    Mat4 v(1.0f);
    v[0][0] = r.x;
    v[1][0] = r.y;
    v[2][0] = r.z;
    v[0][1] = u.x;
    v[1][1] = u.y;
    v[2][1] = u.z;
    v[0][2] = -f.x;
    v[1][2] = -f.y;
    v[2][2] = -f.z;
    v[3][0] = -glm::dot(r, p);
    v[3][1] = -glm::dot(u, p);
    v[3][2] = glm::dot(f, p);
    return v;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(fieldOfView * kDegToRad, aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 screen, Vec2 screenSize) const {
    const Transform& t = transform();
    const float w = screenSize.x > 0 ? screenSize.x : 1.0f;
    const float h = screenSize.y > 0 ? screenSize.y : 1.0f;
    const float ndcX = 2.0f * screen.x / w - 1.0f;
    const float ndcY = 2.0f * screen.y / h - 1.0f;
    const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
    const Vec3 f = t.forward();
    const Vec3 dir =
        glm::normalize(f + t.right() * (ndcX * tanHalf * (w / h)) + t.up() * (ndcY * tanHalf));
    Ray ray;
    ray.direction = dir;
    // Dividing by the cosine to forward puts the origin at depth nearClip, so slanted rays start
    // farther from the eye.
    ray.origin = t.position() + dir * (nearClip / glm::dot(dir, f));
    return ray;
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const Vec4 clip = projectionMatrix(aspect) * viewMatrix() * Vec4(world, 1.0f);
    const float depth = glm::dot(world - transform().position(), transform().forward());
    // A point level with the eye has w near zero and no screen position, so only its depth is
    // returned.
    if (std::fabs(clip.w) < 1e-12f) return {0, 0, depth};
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * screenSize.x, (ndc.y + 1.0f) * 0.5f * screenSize.y, depth};
}

}  // namespace rv
