/*
 * Keeps one list of GL calls, RV_GL_FUNCTIONS, and expands it into extern function pointers in
 * rv::gl, so the list and the declarations cannot drift apart. Callers use them like the plain GL
 * calls with the prefix turned into a namespace: gl::BindBuffer for glBindBuffer. They must not be
 * called before load() has returned true, and load() needs a current context; GlContext::create
 * makes one current, then loads, before it hands the context out. The pointers are globals, shared
 * by the whole process rather than kept per context.
 */
#pragma once
// The OpenGL ES 3.0 calls the renderer uses, as function pointers loaded from the current
// context. The system header is read without prototypes so that nothing links against a GL
// library directly: desktop, headless and browser builds all resolve through the same loader.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace rv::gl {

// An X-macro: X is applied to a pointer type and a name for each function, and whoever expands the
// list decides what a pair becomes. To use another GL call, add a pair with the header's pointer
// type and the name without its gl prefix: glDepthMask is PFNGLDEPTHMASKPROC, DepthMask. Nothing
// stands between the pairs, so X must bring its own semicolon or comma. A line without its
// trailing backslash ends the list there.
#define RV_GL_FUNCTIONS(X)                                       \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)             \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                     \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                             \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                       \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)     \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLFINISHPROC, Finish)                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLGENTEXTURESPROC, GenTextures)                         \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSTRINGPROC, GetString)                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLVIEWPORTPROC, Viewport)

// Turns the pair for Clear into "extern PFNGLCLEARPROC Clear;". Being extern, it can be included
// in many source files, but each pointer still needs exactly one definition in one of them.
#define RV_GL_DECLARE(type, name) extern type name;
// The helper macro is dropped right after this use while the list stays defined, so a source file
// that includes this header can expand it again with an X of its own.
RV_GL_FUNCTIONS(RV_GL_DECLARE)
#undef RV_GL_DECLARE

/// Loads every function from the current context through `lookUp` (SDL_GL_GetProcAddress or an
/// EGL equivalent); false with the first missing name in `missing`.
bool load(void* (*lookUp)(const char*), const char*& missing);

}  // namespace rv::gl
