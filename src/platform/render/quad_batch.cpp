/*
 * Collects quads in a CPU-side vertex list and sends them to OpenGL ES with one indexed draw per
 * flush. A pass starts with begin(), then setTexture() and quad() alternate, and a final flush()
 * sends the rest. The matrix and texture are read at the flush, not when a quad is added, so a
 * change to either first sends what is pending. GL objects are made on first use.
 */
#include "platform/render/quad_batch.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "platform/render/gl.h"
#include "platform/render/shader.h"

namespace rv {

namespace {
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";
}  // namespace

uint32_t packColor(const Color& c) {
    // Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 + 0.5 = 128,
    // and 1 stays 255.
    auto b = [](float v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

QuadBatch::QuadBatch() {
    vertices_.reserve(static_cast<size_t>(kCapacity) * 4);
}

QuadBatch::~QuadBatch() {
    // A batch that never reached setUp() holds zeros and makes no GL call here; otherwise the
    // context must still be current.
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (ibo_) gl::DeleteBuffers(1, &ibo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (program_) gl::DeleteProgram(program_);
}

void QuadBatch::setUp() {
    std::string error;
    program_ = buildProgram(kVertex, kFragment, error);
    if (!program_) throw std::runtime_error(error);
    uViewProjection_ = gl::GetUniformLocation(program_, "uViewProjection");
    uTexture_ = gl::GetUniformLocation(program_, "uTexture");
    gl::GenVertexArrays(1, &vao_);
    // Bound before the buffers and attributes are set, because the vertex array records the index
    // buffer and the attribute layout. flush() then needs to bind just this one object to draw.
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof(QuadVertex) * kCapacity * 4, nullptr, GL_DYNAMIC_DRAW);
    // The index pattern of every quad is the same, so it is written once.
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(kCapacity) * 6);
    for (int q = 0; q < kCapacity; ++q) {
        // Quad 1 gets the indices 4, 5, 6, 4, 6, 7. The highest index is 8192 * 4 - 1 = 32767,
        // which fits 16 bits; a kCapacity above 16384 would not.
        const uint16_t b = static_cast<uint16_t>(q * 4);
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(b + i));
    }
    gl::GenBuffers(1, &ibo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(),
                   GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                            reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                            reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    gl::EnableVertexAttribArray(2);
    // Normalised, so the bytes 0..255 reach the shader as 0..1.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                            reinterpret_cast<void*>(offsetof(QuadVertex, rgba)));
    gl::BindVertexArray(0);
}

void QuadBatch::begin(const Mat4& viewProjection) {
    // Quads still pending belong to the previous pass and must go out with its matrix.
    flush();
    if (!program_) setUp();
    viewProjection_ = viewProjection;
    texture_ = nullptr;
}

void QuadBatch::setTexture(const Texture* texture) {
    if (texture == texture_) return;
    flush();
    texture_ = texture;
}

void QuadBatch::quad(const Vec3 c[4], Vec2 uvMin, Vec2 uvMax, const Color& color) {
    // A full batch is sent with the current matrix and texture, so drawing order is kept and the
    // vertex buffer is never overrun.
    if (vertices_.size() >= static_cast<size_t>(kCapacity) * 4) flush();
    const uint32_t rgba = packColor(color);
    vertices_.push_back({c[0], {uvMin.x, uvMin.y}, rgba});
    vertices_.push_back({c[1], {uvMax.x, uvMin.y}, rgba});
    vertices_.push_back({c[2], {uvMax.x, uvMax.y}, rgba});
    vertices_.push_back({c[3], {uvMin.x, uvMax.y}, rgba});
}

void QuadBatch::rect(Vec2 min, Vec2 max, float z, Vec2 uvMin, Vec2 uvMax, const Color& color) {
    const Vec3 c[4] = {{min.x, min.y, z}, {max.x, min.y, z}, {max.x, max.y, z}, {min.x, max.y, z}};
    quad(c, uvMin, uvMax, color);
}

void QuadBatch::flush() {
    if (vertices_.empty()) return;
    if (!program_) setUp();
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    gl::ActiveTexture(GL_TEXTURE0);
    // The resolver may bind textures itself while uploading, so unit 0 is made active first.
    // Without a resolver, name 0 is bound.
    gl::BindTexture(GL_TEXTURE_2D, resolve_ ? resolve_(texture_) : 0);
    gl::Uniform1i(uTexture_, 0);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, vertices_.size() * sizeof(QuadVertex), vertices_.data());
    const int quads = static_cast<int>(vertices_.size() / 4);
    gl::DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    gl::BindVertexArray(0);
    ++drawCalls_;
    quadsDrawn_ += quads;
    vertices_.clear();
}

}  // namespace rv
