#include "platform/fluid/fluid_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/base/log.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/quad_batch.h"
#include "platform/render/shader.h"
#include "platform/scene/scene_object.h"

namespace rv {

namespace {

// The buffer holds half the summed disc value, so sums up to 2 fit an eight-bit channel: the
// threshold and the rim lie well inside that range, with about a hundred steps below 1.
constexpr float kFieldScale = 0.5f;

// A disc of uRadius round the particle, drawn out into an ellipse over its trail: the quad's
// long axis runs along the trail and covers it from the particle back.
const char* kSplatVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aDisc;  // centre, trail
uniform mat4 uViewProjection;
uniform float uRadius;
out vec2 vCorner;
void main() {
    vCorner = aCorner;
    float len = length(aDisc.zw);
    vec2 along = len > 1e-6 ? aDisc.zw / len : vec2(1.0, 0.0);
    vec2 across = vec2(-along.y, along.x);
    vec2 mid = aDisc.xy + 0.5 * aDisc.zw;
    vec2 p = mid + along * (aCorner.x * (uRadius + 0.5 * len)) + across * (aCorner.y * uRadius);
    gl_Position = uViewProjection * vec4(p, 0.0, 1.0);
}
)";

// A smooth bump, 1 at the centre and flat at the rim, so neighbours sum to an even field.
const char* kSplatFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
uniform float uScale;
out vec4 fragColor;
void main() {
    float q = dot(vCorner, vCorner);
    if (q >= 1.0) discard;
    float f = 1.0 - q;
    fragColor = vec4(f * f * f * uScale);
}
)";

const char* kCompositeVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec4 uRect;
void main() {
    vec2 p = mix(uRect.xy, uRect.zw, aCorner * 0.5 + 0.5);
    gl_Position = uViewProjection * vec4(p, 0.0, 1.0);
}
)";

const char* kCompositeFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uField;
uniform highp vec4 uView;   // view origin in pixels, one over the view size
uniform vec4 uColor;        // body colour, opacity
uniform vec4 uEdgeColor;
uniform highp vec4 uShape;  // threshold, rim width, a particle radius upward in uv, field scale
out vec4 fragColor;

float field(highp vec2 uv) {
    return textureLod(uField, uv, 0.0).r / uShape.w;
}
float inside(float v, float t, float aa) {
    return smoothstep(t - aa, t + aa, v);
}

void main() {
    highp vec2 uv = (gl_FragCoord.xy - uView.xy) * uView.zw;
    float v = field(uv);
    float t = uShape.x;
    // The surface fades over about a pixel of the view, so its edge is smooth at any zoom.
    float aa = max(fwidth(v) * 0.75, 0.002);
    float body = inside(v, t, aa);
    // The rim: the water's outer band, where the sum is just above the threshold.
    float rim = 1.0 - smoothstep(t, t + max(uShape.y, 0.001), v);
    // Looking straight up: open air a particle radius above is the top surface (a highlight);
    // water further up means this point lies deeper (a little darker, by a soft measure so the
    // shade grades without bands).
    highp float up = uShape.z;
    float top = 1.0 - smoothstep(t - 0.05, t + 0.25, field(uv + vec2(0.0, up)));
    float deep = 0.5 * (smoothstep(0.1, 1.1, field(uv + vec2(0.0, 3.0 * up))) +
                        smoothstep(0.1, 1.1, field(uv + vec2(0.0, 7.0 * up))));
    vec3 rgb = uColor.rgb * mix(1.12, 0.86, deep);
    rgb = mix(rgb, uEdgeColor.rgb, max(rim * 0.85, top * 0.7));
    float alpha = body * mix(uColor.a, min(1.0, uColor.a + 0.1), rim);
    if (alpha <= 0.004) discard;
    fragColor = vec4(rgb, alpha);
}
)";

unsigned build(const char* vertex, const char* fragment, const char* what) {
    std::string error;
    const unsigned p = buildProgram(vertex, fragment, error);
    if (!p) Log::warning(std::string("FluidRenderer: the ") + what + " program fails: " + error);
    return p;
}

}  // namespace

FluidRenderer::~FluidRenderer() {
    releaseGl();
}

void FluidRenderer::releaseGl() {
    // A renderer that never drew holds nothing; one outliving its context can only forget.
    if (glContextCurrent()) {
        if (splatVao_) gl::DeleteVertexArrays(1, &splatVao_);
        if (compositeVao_) gl::DeleteVertexArrays(1, &compositeVao_);
        for (unsigned* b : {&quadVbo_, &indexBuffer_, &instanceVbo_})
            if (*b) gl::DeleteBuffers(1, b);
        if (splatProgram_) gl::DeleteProgram(splatProgram_);
        if (compositeProgram_) gl::DeleteProgram(compositeProgram_);
    }
    splatVao_ = compositeVao_ = quadVbo_ = indexBuffer_ = instanceVbo_ = 0;
    splatProgram_ = compositeProgram_ = 0;
    instanceCapacity_ = 0;
    target_.release();
}

Vec3 FluidRenderer::drawPosition() const {
    return transform().position();
}

FluidSolver* FluidRenderer::drawnSolver() const {
    if (FluidSolver* s = solver.get()) return s;
    return object().getComponentInParent<FluidSolver>();
}

bool FluidRenderer::drawVisible() const {
    if (!isActiveAndEnabled() || failed_ || opacity <= 0) return false;
    const FluidSolver* s = drawnSolver();
    return s && s->activeCount() > 0;
}

void FluidRenderer::setUp() {
    splatProgram_ = build(kSplatVertex, kSplatFragment, "splat");
    compositeProgram_ = build(kCompositeVertex, kCompositeFragment, "surface");
    if (!splatProgram_ || !compositeProgram_) {
        failed_ = true;
        return;
    }
    u_.splatViewProjection = gl::GetUniformLocation(splatProgram_, "uViewProjection");
    u_.radius = gl::GetUniformLocation(splatProgram_, "uRadius");
    const int scale = gl::GetUniformLocation(splatProgram_, "uScale");
    gl::UseProgram(splatProgram_);
    gl::Uniform1f(scale, kFieldScale);
    u_.viewProjection = gl::GetUniformLocation(compositeProgram_, "uViewProjection");
    u_.rect = gl::GetUniformLocation(compositeProgram_, "uRect");
    u_.field = gl::GetUniformLocation(compositeProgram_, "uField");
    u_.view = gl::GetUniformLocation(compositeProgram_, "uView");
    u_.color = gl::GetUniformLocation(compositeProgram_, "uColor");
    u_.edgeColor = gl::GetUniformLocation(compositeProgram_, "uEdgeColor");
    u_.shape = gl::GetUniformLocation(compositeProgram_, "uShape");

    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    gl::GenBuffers(1, &quadVbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl::GenBuffers(1, &instanceVbo_);

    // The splat: one quad a particle, its disc (centre and trail) from the instance buffer.
    gl::GenVertexArrays(1, &splatVao_);
    gl::BindVertexArray(splatVao_);
    gl::GenBuffers(1, &indexBuffer_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Disc), nullptr);
    gl::VertexAttribDivisor(1, 1);

    // The surface: one quad over the water's bounds.
    gl::GenVertexArrays(1, &compositeVao_);
    gl::BindVertexArray(compositeVao_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl::BindVertexArray(0);
}

bool FluidRenderer::gather(const FluidSolver& s, float radius, Vec2& lo, Vec2& hi) {
    discs_.clear();
    const std::span<const Vec2> positions = s.positions();
    const std::span<const Vec2> velocities = s.velocities();
    // A trail longer than a few discs would smear a splash into streaks.
    const float longest = 4.0f * radius;
    const float seconds = std::max(streak, 0.0f);
    lo = Vec2(INFINITY);
    hi = Vec2(-INFINITY);
    for (int i : s.activeParticles()) {
        if (i < 0 || i >= static_cast<int>(positions.size())) continue;
        // Drawn between the last two physics steps, not at the latest.
        const Vec2 p = s.drawnPosition(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        Vec2 trail(0.0f);
        if (seconds > 0 && i < static_cast<int>(velocities.size())) {
            trail = -velocities[static_cast<size_t>(i)] * seconds;
            const float len = glm::length(trail);
            if (!std::isfinite(len))
                trail = Vec2(0.0f);
            else if (len > longest)
                trail *= longest / len;
        }
        discs_.push_back({p, trail});
        lo = glm::min(lo, glm::min(p, p + trail));
        hi = glm::max(hi, glm::max(p, p + trail));
    }
    return !discs_.empty();
}

void FluidRenderer::draw(SceneDrawContext& context) {
    drawnParticles_ = 0;
    FluidSolver* s = drawnSolver();
    if (!s || failed_) return;
    const float particleRadius = s->simulation().parameters().particleRadius;
    const float radius = std::max(splatRadius, 0.01f) * particleRadius;
    Vec2 lo, hi;
    if (!gather(*s, radius, lo, hi)) return;
    // Quads of the things drawn before this go out first, under the water.
    context.batch.flush();
    if (!splatProgram_) setUp();
    if (failed_) return;

    const FramebufferScope view;
    const IVec2 viewSize = view.viewSize();
    if (viewSize.x <= 0 || viewSize.y <= 0) return;
    const IVec2 size = halfResolution ? (viewSize + 1) / 2 : viewSize;
    std::string error;
    if (!target_.resize(size, error)) {
        Log::warning(displayName() + ": the water is not drawn: " + error);
        failed_ = true;
        return;
    }

    const float aspect = static_cast<float>(viewSize.x) / static_cast<float>(viewSize.y);
    const Mat4 viewProjection =
        context.camera.projectionMatrix(aspect) * context.camera.viewMatrix();

    // Splat: every particle adds its disc into the buffer.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = discs_.size() * sizeof(Disc);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), discs_.data());
    target_.bind();
    gl::ClearColor(0, 0, 0, 0);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    gl::UseProgram(splatProgram_);
    gl::UniformMatrix4fv(u_.splatViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::Uniform1f(u_.radius, radius);
    gl::BindVertexArray(splatVao_);
    gl::DrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(discs_.size()));
    drawnParticles_ = static_cast<int>(discs_.size());

    // Surface: the buffer laid over the scene inside the water's bounds, in the plane z = 0 and
    // depth-tested, so that what stands in front of that plane covers the water.
    view.restore();
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(compositeProgram_);
    gl::UniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::Uniform4f(u_.rect, lo.x - radius, lo.y - radius, hi.x + radius, hi.y + radius);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, target_.texture());
    gl::Uniform1i(u_.field, 0);
    const IVec2 o = view.viewOrigin();
    gl::Uniform4f(u_.view, static_cast<float>(o.x), static_cast<float>(o.y), 1.0f / viewSize.x,
                  1.0f / viewSize.y);
    gl::Uniform4f(u_.color, color.r, color.g, color.b, std::clamp(opacity, 0.0f, 1.0f));
    gl::Uniform4f(u_.edgeColor, edgeColor.r, edgeColor.g, edgeColor.b, 1.0f);
    // A particle radius upward, in the view's uv, measured at the middle of the water: how far
    // the shader looks for the top surface. At least a texel of the buffer.
    const Vec2 mid = (lo + hi) * 0.5f;
    const Vec4 a = viewProjection * Vec4(mid, 0, 1),
               b = viewProjection * Vec4(mid.x, mid.y + particleRadius, 0, 1);
    float up = (a.w > 0 && b.w > 0) ? 0.5f * std::fabs(b.y / b.w - a.y / a.w) : 0.0f;
    up = std::max(up, 1.0f / static_cast<float>(size.y));
    // The buffer holds sums up to 1 / kFieldScale; a threshold at or below 0 would fill the
    // whole rectangle.
    const float surface = std::clamp(threshold, 0.01f, 0.95f / kFieldScale);
    gl::Uniform4f(u_.shape, surface, std::max(edgeWidth, 0.0f), up, kFieldScale);
    gl::BindVertexArray(compositeVao_);
    gl::DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    gl::BindVertexArray(0);
}

}  // namespace rv
