/*
 * Turns a vertex and a fragment source into a linked GL program. Each stage is compiled by itself,
 * and the first step to fail ends the build, so the error text describes that step alone. Failure
 * is reported as 0, a name GL never gives to a shader or program, after the objects made so far
 * are deleted.
 */
#include "platform/render/shader.h"

#include "platform/render/gl.h"

namespace rv {

namespace {
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = gl::CreateShader(kind);
    gl::ShaderSource(s, 1, &source, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

unsigned buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return 0;
    }
    const GLuint p = gl::CreateProgram();
    gl::AttachShader(p, vs);
    gl::AttachShader(p, fs);
    gl::LinkProgram(p);
    // GL only marks an attached shader for deletion and frees it together with the program, so
    // these calls are right even when linking failed.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        gl::DeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace rv
