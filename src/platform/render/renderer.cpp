/*
 * Draws the world through its main camera and keeps GPU copies of meshes and textures. drawScene()
 * clears the view, gathers the visible components, draws opaque meshes in instanced groups, then
 * blended meshes and drawables from back to front. beginScreenPass() may follow for flat overlay
 * quads, and endFrame() sends the last quads and completes the counters. Meshes go through
 * drawMeshes() while quads wait in the shared batch, so the two are flushed against each other to
 * keep the order. GPU copies are keyed by address, with a life token telling whether the object
 * behind the address still exists.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_drawable.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/render/texture_library.h"
#include "platform/scene/drawn_pose.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace rv {

namespace {

// The model matrix is a per-instance attribute and takes locations 3 to 6, one per column, which
// gpuMesh() must match. Normals go through the inverse transpose so they stay perpendicular under
// uneven scale: stretching x by 2 halves the normal's x part. The fragment stage normalises them
// again.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
// The object's origin and the world length of its y axis, for the liquid's fill line.
flat out vec3 vOrigin;
flat out float vHeight;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv;
    vOrigin = aModel[3].xyz;
    vHeight = length(aModel[1].xyz);
    gl_Position = uViewProjection * world;
}
)";

// One program serves all three shadings, picked by uShading. The liquid level is measured from the
// object's origin and takes the mesh to be one unit tall and centred there: with a height of 2, a
// fill of 0.75 puts the level at (0.75 - 0.5) * 2 = 0.5 above the origin. Lighting changes the
// colour but not the alpha, which comes from texture and tint.
const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in highp vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in highp vec3 vOrigin;
flat in highp float vHeight;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform int uShading;  // 0 unlit, 1 lit, 2 liquid
uniform highp vec3 uEye;
uniform vec3 uLightDir;
uniform float uSmoothness;
uniform highp float uFill;
uniform highp vec2 uWobble;
out vec4 fragColor;

vec3 lit(vec3 rgb, vec3 n, vec3 v) {
    float diffuse = max(dot(n, uLightDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 h = normalize(uLightDir + v);
    float shine = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uSmoothness)) * uSmoothness;
    return rgb * (0.5 + 0.15 * sky + 0.5 * diffuse) + vec3(shine * 0.6);
}

// A mesh filled with liquid up to a level plane in world space: the plane stays level when the
// container turns, leans by the wobble, and everything above it is cut away. Through the cut the
// inside of the far wall shows; shaded flat and light it reads as the liquid's top.
vec3 liquid(vec3 rgb, vec3 n, vec3 v) {
    highp vec3 d = vWorld - vOrigin;
    highp float level = (uFill - 0.5) * vHeight + uWobble.x * d.x + uWobble.y * d.z;
    highp float depth = level - d.y;
    if (uFill <= 0.0 || depth <= 0.0) discard;
    if (dot(n, v) < 0.0) {
        vec3 top = normalize(vec3(-uWobble.x, 1.0, -uWobble.y));
        float light = 0.8 + 0.2 * max(dot(top, uLightDir), 0.0);
        return mix(rgb, vec3(1.0), 0.35) * light;
    }
    float diffuse = max(dot(n, uLightDir), 0.0);
    float edge = 1.0 - max(dot(n, v), 0.0);
    vec3 side = rgb * (0.62 + 0.28 * diffuse) * (1.0 - 0.3 * edge * edge);
    // A thin foam line just under the surface.
    float foam = 1.0 - smoothstep(0.02 * vHeight, 0.04 * vHeight, depth);
    return mix(side, mix(rgb, vec3(1.0), 0.55), foam);
}

void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    vec3 rgb = base.rgb;
    if (uShading != 0) {
        vec3 n = normalize(vNormal);
        vec3 v = normalize(uEye - vWorld);
        if (uShading == 2) {
            rgb = liquid(rgb, n, v);
        } else {
            // Faces are drawn from both sides (open glasses show their inside).
            if (dot(n, v) < 0.0) n = -n;
            rgb = lit(rgb, n, v);
        }
    }
    fragColor = vec4(rgb + uEmission, base.a);
}
)";

/// Towards the light: from above, a little left, from the camera's side of the level.
const Vec3 kLightDir = glm::normalize(Vec3(-0.35f, 0.8f, -0.5f));

// One sortable record for both kinds of blended thing. A null drawable marks a mesh, and then the
// index is valid.
struct BlendedItem {
    int queue;
    int order;
    float distance;
    size_t mesh;  // index into the mesh draws, or npos for a drawable
    SceneDrawable* drawable;
};

}  // namespace

// One mesh to draw in this frame. The pointers are borrowed, so the mesh and material must outlive
// the pass.
struct Renderer::MeshDraw {
    const Mesh* mesh;
    const Material* material;
    Mat4 model;
    // Depth along the camera's forward axis, not the straight-line distance; negative behind the
    // eye.
    float distance;
    int queue;
};

Renderer::Renderer() {
    white_ = Texture::white();
    // The resolver captures this renderer's address, so the batch must not be used after the
    // renderer is gone.
    batch_.setTextureResolver([this](const Texture* t) { return textureName(t); });
}

Renderer::~Renderer() {
    // Frees the GPU copies whether or not their sources are still alive, so the context must be
    // current. The batch frees its own objects in its destructor, which runs after this body.
    for (auto& [_, m] : meshes_) {
        gl::DeleteVertexArrays(1, &m.vao);
        gl::DeleteBuffers(1, &m.vbo);
        gl::DeleteBuffers(1, &m.ibo);
    }
    for (auto& [_, t] : textures_)
        gl::DeleteTextures(1, &t.name);
    if (instanceVbo_) gl::DeleteBuffers(1, &instanceVbo_);
    if (meshProgram_) gl::DeleteProgram(meshProgram_);
}

// Runs at the first drawScene(). The instance buffer must exist before gpuMesh() builds a vertex
// array, because each array records that buffer's name; its storage is allocated later, in
// drawMeshes(). If the program fails to build, the exception leaves meshProgram_ at 0 and the next
// frame tries again.
void Renderer::setUp() {
    std::string error;
    meshProgram_ = buildProgram(kMeshVertex, kMeshFragment, error);
    if (!meshProgram_) throw std::runtime_error(error);
    u_.viewProjection = gl::GetUniformLocation(meshProgram_, "uViewProjection");
    u_.color = gl::GetUniformLocation(meshProgram_, "uColor");
    u_.emission = gl::GetUniformLocation(meshProgram_, "uEmission");
    u_.texture = gl::GetUniformLocation(meshProgram_, "uTexture");
    u_.shading = gl::GetUniformLocation(meshProgram_, "uShading");
    u_.eye = gl::GetUniformLocation(meshProgram_, "uEye");
    u_.lightDir = gl::GetUniformLocation(meshProgram_, "uLightDir");
    u_.smoothness = gl::GetUniformLocation(meshProgram_, "uSmoothness");
    u_.fill = gl::GetUniformLocation(meshProgram_, "uFill");
    u_.wobble = gl::GetUniformLocation(meshProgram_, "uWobble");
    gl::GenBuffers(1, &instanceVbo_);
}

// Returns the GL name for a texture, uploading its pixels when they are new or changed. It leaves
// the texture bound on the active unit, so callers choose the unit first. Null stands for plain
// white, which lets untextured things use the same shader.
unsigned Renderer::textureName(const Texture* texture) {
    if (!texture) texture = white_.get();
    GpuTexture& g = textures_[texture];
    if (!g.name) gl::GenTextures(1, &g.name);
    if (!g.life || !*g.life) {  // new, or a dead texture's slot taken by one at the same address
        g.life = texture->lifeToken();
        // Forgets the version of the earlier texture, so the comparison below uploads the new one
        // unless its own version is 0.
        g.version = 0;
    }
    gl::BindTexture(GL_TEXTURE_2D, g.name);
    // A changed version uploads the whole picture again. The smooth flag is read just here, so
    // changing it alone shows no effect until the next upload.
    if (g.version != texture->version()) {
        g.version = texture->version();
        // Pictures are stored top row first; flipping them here lets uv v grow upwards.
        const int w = texture->width(), h = texture->height();
        // In a picture 4 rows high, row 0 of the copy takes source row 3 and row 3 takes source
        // row 0.
        std::vector<uint8_t> rows(texture->pixels().size());
        for (int y = 0; y < h; ++y)
            std::copy_n(texture->pixels().data() + static_cast<size_t>(h - 1 - y) * w * 4, w * 4,
                        rows.data() + static_cast<size_t>(y) * w * 4);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        const GLint filter = texture->smooth ? GL_LINEAR : GL_NEAREST;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return g.name;
}

const Renderer::GpuMesh& Renderer::gpuMesh(const Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    // Finding the address is not enough: the token must also say that the mesh which filled the
    // slot is alive. A live mesh is uploaded once, so later edits to its vertices do not reach the
    // GPU.
    if (it != meshes_.end() && it->second.life && *it->second.life) return it->second;
    GpuMesh& g = meshes_[&mesh];
    if (g.vao) {  // a dead mesh's slot taken over by a new one at the same address
        gl::DeleteVertexArrays(1, &g.vao);
        gl::DeleteBuffers(1, &g.vbo);
        gl::DeleteBuffers(1, &g.ibo);
    }
    g.life = mesh.lifeToken();
    g.indexCount = static_cast<int>(mesh.indices.size());
    gl::GenVertexArrays(1, &g.vao);
    gl::BindVertexArray(g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(),
                   GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    gl::GenBuffers(1, &g.ibo);
    // The vertex array is still bound and records this index buffer, so drawing needs no separate
    // bind.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(uint32_t),
                   mesh.indices.data(), GL_STATIC_DRAW);
    // Model matrices come from the shared instance buffer, one per instance.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A matrix attribute is four vec4 columns, at byte offsets 0, 16, 32 and 48. The divisor of 1
    // moves on to the next matrix per instance instead of per vertex. The arrays keep the buffer's
    // name, so its storage may be reallocated but the buffer itself must not be replaced.
    for (int c = 0; c < 4; ++c) {
        gl::EnableVertexAttribArray(3 + c);
        gl::VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                reinterpret_cast<void*>(sizeof(Vec4) * c));
        gl::VertexAttribDivisor(3 + c, 1);
    }
    gl::BindVertexArray(0);
    return g;
}

void Renderer::drawMeshes(World& world, const MeshDraw* draws, size_t count,
                          const Mat4& viewProjection, Vec3 eye) {
    // The first entry speaks for the whole group: count must be at least 1, and all entries must
    // share its material and mesh. Just the model matrices differ.
    const Material& m = *draws[0].material;
    const GpuMesh& g = gpuMesh(*draws[0].mesh);
    instances_.clear();
    for (size_t i = 0; i < count; ++i)
        instances_.push_back(draws[i].model);
    gl::UseProgram(meshProgram_);
    gl::UniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const bool liquid = m.shader == "Liquid";
    const Color c = liquid ? m.getColor("_Tint") : m.color();
    gl::Uniform4f(u_.color, c.r, c.g, c.b, c.a);
    const Color e = m.hasProperty("_EmissionColor") ? m.getColor("_EmissionColor") : Color::black();
    gl::Uniform3f(u_.emission, e.r, e.g, e.b);
    // A shader name other than "Liquid" or "Unlit" is drawn as lit.
    gl::Uniform1i(u_.shading, liquid ? 2 : m.shader == "Unlit" ? 0 : 1);
    // Other shadings never read these two uniforms, so values left from an earlier liquid do no
    // harm.
    if (liquid) {
        gl::Uniform1f(u_.fill, m.getFloat("_FillAmount"));
        gl::Uniform2f(u_.wobble, m.getFloat("_WobbleX"), m.getFloat("_WobbleZ"));
    }
    gl::Uniform3f(u_.eye, eye.x, eye.y, eye.z);
    gl::Uniform3f(u_.lightDir, kLightDir.x, kLightDir.y, kLightDir.z);
    // The shader mixes its highlight exponent from 8 to 96 with this value, so 0.5 gives 52; at 0
    // the highlight vanishes.
    gl::Uniform1f(u_.smoothness, std::clamp(m.getFloat("_Glossiness"), 0.0f, 1.0f));
    const Texture* tex = m.getTexture("_MainTex").get();
    // A texture set directly wins over a path. If neither gives one, tex stays null and
    // textureName() supplies white.
    if (!tex) {
        const std::string path = m.texturePath("_MainTex");
        if (!path.empty()) tex = TextureLibrary::of(world).get(path).get();
    }
    // Must come before textureName(), which binds to whichever unit is active.
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, textureName(tex));
    gl::Uniform1i(u_.texture, 0);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instances_.size() * sizeof(Mat4);
    // Growing at least twofold keeps reallocations rare: with room for 100 matrices (6400 bytes),
    // a group of 101 needs 6464 and gets 12800. Smaller groups reuse the storage from its start.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
    gl::BindVertexArray(g.vao);
    gl::DrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(count));
    gl::BindVertexArray(0);
    ++stats_.drawCalls;
    stats_.meshes += static_cast<int>(count);
}

// Frees the GPU copies of meshes and textures that no longer exist. Nothing here notifies the
// renderer when one dies, so drawScene() runs this sweep every 120 frames, and a dead copy may
// linger until then. Taking the iterator from erase() keeps the loop valid after a removal.
void Renderer::dropDeadResources() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.life && *it->second.life) {
            ++it;
            continue;
        }
        gl::DeleteVertexArrays(1, &it->second.vao);
        gl::DeleteBuffers(1, &it->second.vbo);
        gl::DeleteBuffers(1, &it->second.ibo);
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.life && *it->second.life) {
            ++it;
            continue;
        }
        gl::DeleteTextures(1, &it->second.name);
        it = textures_.erase(it);
    }
}

namespace {
// The model matrix of an object at this frame's time: an object moved by the physics steps, and
// what hangs below it, is drawn between the last two steps' poses rather than at the latest.
Mat4 drawnModel(const SceneObject& o, const Mat4& model, float blend) {
    // Walks from the object up through its parents; the nearest component that offers a drawn pose
    // decides.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (const auto& c : t->object().components()) {
            const auto* mover = dynamic_cast<const DrawnPose*>(c.get());
            if (!mover) continue;
            Vec3 p;
            Quat q;
            // A mover that is dead, disabled or without a pose ends the search with the unblended
            // matrix; movers higher up are not asked.
            if (!c->alive() || !c->enabled() || !mover->drawnPose(blend, p, q)) return model;
            const Mat4 drawn = glm::translate(Mat4(1.0f), p) * glm::mat4_cast(q);
            // Undoes the mover's current position and rotation, then applies the drawn ones, so
            // scale and offsets below it are kept. With the mover at x = 10 but drawn at 9.8,
            // unrotated, a child at 12 is drawn at 11.8. The conjugate is the inverse because the
            // rotation has unit length.
            const Mat4 toLocal = glm::mat4_cast(glm::conjugate(t->rotation())) *
                                 glm::translate(Mat4(1.0f), -t->position());
            return drawn * toLocal * model;
        }
    return model;
}
}  // namespace

// What one scene pass draws, seen from the main camera: the meshes and the other drawables of
// the active objects, and the group of meshes (one material, one mesh) waiting for one call.
struct Renderer::SceneView {
    World& world;
    Camera& camera;
    Mat4 viewProjection;
    // Together these give the depth that both passes sort by.
    Vec3 eye, forward;
    std::vector<MeshDraw> draws;
    std::vector<SceneDrawable*> drawables;
    std::vector<MeshDraw> group;
};

void Renderer::drawScene(World& world, IVec2 viewport, const std::function<void()>& backdrop) {
    if (!meshProgram_) setUp();
    if (++frames_ % 120 == 0) dropDeadResources();
    // Counting starts anew here. Quads are kept in the batch's own counters until endFrame() adds
    // them.
    stats_ = {};
    batch_.clearCounters();
    Camera* camera = clearView(world, viewport, backdrop);
    // Without a camera the view is still cleared and the backdrop drawn, but no object is.
    if (!camera) return;
    // The test avoids a division by zero when the view has no height.
    const float aspect = viewport.y > 0 ? static_cast<float>(viewport.x) / viewport.y : 1.0f;
    SceneView view{world,
                   *camera,
                   camera->projectionMatrix(aspect) * camera->viewMatrix(),
                   camera->transform().position(),
                   camera->transform().forward(),
                   {},
                   {},
                   {}};
    collectDrawn(view);
    // Opaque meshes go first because they fill the depth buffer that the blended pass tests
    // against.
    drawOpaque(view);
    drawBlended(view);
}

Camera* Renderer::clearView(World& world, IVec2 viewport, const std::function<void()>& backdrop) {
    // The scene goes to the default framebuffer, whatever was bound before the call.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, viewport.x, viewport.y);
    gl::Disable(GL_CULL_FACE);  // the camera's view flips winding; both sides are drawn anyway
    // The clear below obeys the depth mask, and the blended and screen passes turn it off. Left
    // off, the old depth values would survive into this frame.
    gl::DepthMask(GL_TRUE);
    Camera* camera = Camera::main(world);
    const Color bg = camera ? camera->background : Color(0.1f, 0.1f, 0.12f, 1);
    gl::ClearColor(bg.r, bg.g, bg.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (backdrop) {
        backdrop();
        // Backdrop quads still waiting in the batch must reach the screen before the scene covers
        // them. The mask is then set again in case the backdrop turned depth writes off.
        batch_.flush();
        gl::DepthMask(GL_TRUE);
    }
    return camera;
}

void Renderer::collectDrawn(SceneView& view) {
    // Static, so the pointers stored in the draws stay valid and all renderers without a material
    // share one address, which lets them be grouped.
    static const Material kDefault;
    World& world = view.world;
    // One walk over the active objects finds both kinds (the walk skips inactive subtrees).
    for (SceneObject* root : world.allRoots())
        root->visit(false, [&](SceneObject& o) {
            for (const auto& c : o.components()) {
                if (!c->alive() || !c->enabled()) continue;
                // Tested first, so a component that is both a mesh renderer and a drawable is
                // drawn just as a mesh.
                if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
                    const Material* m = r->drawnMaterial();
                    if (!m) m = &kDefault;
                    const Mat4 model =
                        drawnModel(o, r->transform().localToWorld(), world.time().physicsBlend);
                    view.draws.push_back({r->mesh().get(), m, model,
                                          glm::dot(Vec3(model[3]) - view.eye, view.forward),
                                          m->renderQueue});
                } else if (auto* d = dynamic_cast<SceneDrawable*>(c.get())) {
                    view.drawables.push_back(d);
                }
            }
            return true;
        });
}

// Draws the waiting meshes and empties the group. An empty group costs nothing, so callers may
// flush without checking, and drawMeshes() never sees a count of 0.
void Renderer::flushGroup(SceneView& view) {
    if (!view.group.empty())
        drawMeshes(view.world, view.group.data(), view.group.size(), view.viewProjection, view.eye);
    view.group.clear();
}

// Opaque: by queue, then grouped by material and mesh so that each group is one call.
void Renderer::drawOpaque(SceneView& view) {
    const std::vector<MeshDraw>& draws = view.draws;
    std::vector<size_t> opaque;
    for (size_t i = 0; i < draws.size(); ++i)
        if (draws[i].queue < kTransparentQueue) opaque.push_back(i);
    // Materials and meshes are compared by address, which merely brings equal ones together; their
    // order carries no meaning within a queue. Near to far comes last, so that within a group
    // nearer surfaces can hide farther ones before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [&](size_t a, size_t b) {
        const MeshDraw &x = draws[a], &y = draws[b];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return x.distance < y.distance;
    });
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    for (size_t i : opaque) {
        // The queue needs no test of its own: it is taken from the material, so the same material
        // means the same queue.
        if (!view.group.empty() &&
            (view.group[0].material != draws[i].material || view.group[0].mesh != draws[i].mesh))
            flushGroup(view);
        view.group.push_back(draws[i]);
    }
    flushGroup(view);
}

// Blended: the transparent meshes and the other drawables, far to near, so nearer things cover
// farther ones.
void Renderer::drawBlended(SceneView& view) {
    const std::vector<MeshDraw>& draws = view.draws;
    std::vector<BlendedItem> blended;
    for (size_t i = 0; i < draws.size(); ++i)
        if (draws[i].queue >= kTransparentQueue)
            blended.push_back({draws[i].queue, 0, draws[i].distance, i, nullptr});
    for (SceneDrawable* d : view.drawables) {
        if (!d->drawVisible()) continue;
        // Drawables share the first transparent queue with meshes, whose order is 0. A drawable of
        // order 1 therefore covers the meshes of that queue at any distance, while a mesh in a
        // higher queue covers all drawables.
        blended.push_back({kTransparentQueue, d->drawOrder(),
                           glm::dot(d->drawPosition() - view.eye, view.forward), SIZE_MAX, d});
    }
    // At order 0, depths 5, 8 and 3 are drawn as 8, 5, 3. The stable sort keeps full ties in the
    // order they were added, meshes before drawables, so they do not flicker between frames that
    // collect them alike.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const BlendedItem& a, const BlendedItem& b) {
                         if (a.queue != b.queue) return a.queue < b.queue;
                         if (a.order != b.order) return a.order < b.order;
                         return a.distance > b.distance;
                     });
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.5 + 0.5 *
    // 0.5 = 0.75, where the colour factors would give 0.5.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so opaque things hide blended ones, but blended things do not cut
    // holes into each other.
    gl::DepthMask(GL_FALSE);
    batch_.begin(view.viewProjection);
    const Transform& ct = view.camera.transform();
    SceneDrawContext context{*this,      batch_,  view.camera, view.eye,
                             ct.right(), ct.up(), view.forward};
    for (const BlendedItem& item : blended) {
        if (item.drawable) {
            // Meshes waiting in the group lie behind this drawable and must be drawn before its
            // quads can go out.
            flushGroup(view);
            item.drawable->draw(context);
            continue;
        }
        const MeshDraw& d = draws[item.mesh];
        if (!view.group.empty() &&
            (view.group[0].material != d.material || view.group[0].mesh != d.mesh))
            flushGroup(view);
        // The reverse case: quads from earlier drawables must go out before a new mesh group
        // starts. They can be pending just when the group is empty, because the drawable branch
        // flushes the group first.
        if (view.group.empty()) batch_.flush();
        view.group.push_back(d);
    }
    flushGroup(view);
    batch_.flush();
}

QuadBatch& Renderer::beginScreenPass(IVec2 viewport) {
    // Sends quads left from the scene while its depth test is still on; after the next line they
    // would show through walls.
    batch_.flush();
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with the origin at the bottom left and y growing upwards. The
    // caller's quads may stay pending until endFrame().
    batch_.begin(glm::ortho(0.0f, static_cast<float>(viewport.x), 0.0f,
                            static_cast<float>(viewport.y), -1.0f, 1.0f));
    return batch_;
}

void Renderer::endFrame() {
    // Flushed before the counters are read, so the last call is counted. Clearing them afterwards
    // keeps a second endFrame() from adding the same quads twice.
    batch_.flush();
    gl::DepthMask(GL_TRUE);
    stats_.drawCalls += batch_.drawCalls();
    stats_.quads += batch_.quadsDrawn();
    batch_.clearCounters();
}

// Reads the framebuffer currently bound and returns tightly packed RGBA with the top row first.
// Quads still waiting in the batch are not in the result, so call it after endFrame().
std::vector<uint8_t> Renderer::readPixels(IVec2 size) const {
    std::vector<uint8_t> up(static_cast<size_t>(size.x) * size.y * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    std::vector<uint8_t> down(up.size());
    const size_t row = static_cast<size_t>(size.x) * 4;
    // GL delivers the bottom row first: for a height of 3, output row 0 copies row 2.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(up.data() + static_cast<size_t>(size.y - 1 - y) * row, row,
                    down.data() + static_cast<size_t>(y) * row);
    return down;
}

}  // namespace rv
