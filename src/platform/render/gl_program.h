#pragma once

#include <string>
#include <unordered_map>

#include "platform/engine/math.h"
#include "platform/render/gl_api.h"

namespace engine::render {

// A linked GLSL program with its uniform locations looked up once.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; logs the driver's message and returns false on failure.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }
    // Forgets the GL object without deleting it (the context is already gone).
    void Abandon() { program_ = 0; }

    GLint Location(const char* uniform);
    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, Vec2 v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, Vec3 v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, Color c) { glUniform4f(Location(uniform), c.r, c.g, c.b, c.a); }
    void Set(const char* uniform, const Mat4& m) {
        glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.m);
    }

private:
    GLuint program_ = 0;
    std::string name_;
    // Keyed by the address of the name: callers pass string literals.
    std::unordered_map<const char*, GLint> locations_;
};

}  // namespace engine::render
