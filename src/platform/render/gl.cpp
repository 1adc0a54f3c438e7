/*
 * Defines the GL function pointers and fills them through the caller's look-up, both from one
 * macro list.
 */
#include "platform/render/gl.h"

namespace rv::gl {

#define RV_GL_DEFINE(type, name) type name = nullptr;
RV_GL_FUNCTIONS(RV_GL_DEFINE)
#undef RV_GL_DEFINE

bool load(void* (*lookUp)(const char*), const char*& missing) {
    missing = nullptr;
// Keeps the first missing name, yet still looks up the rest.
#define RV_GL_LOAD(type, name)                         \
    name = reinterpret_cast<type>(lookUp("gl" #name)); \
    if (!name && !missing) missing = "gl" #name;
    RV_GL_FUNCTIONS(RV_GL_LOAD)
#undef RV_GL_LOAD
    return missing == nullptr;
}

}  // namespace rv::gl
