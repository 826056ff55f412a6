/*
 * Compiles a vertex and a fragment shader, links them into one program and answers uniform lookups
 * from a cache. Build has to succeed before locations mean anything. The header's setters write to
 * whichever program is current, so Use comes before them.
 */
#include "platform/render/gl_program.h"

#include <vector>

#include "platform/engine/log.h"

namespace engine::render {

namespace {

GLuint Compile(GLenum type, const char* source, const char* name) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The length is 0 when there is no log; one zeroed byte still makes log.data() a valid
        // empty string.
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        LogError(std::string("Shader ") + name +
                 (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                 " failed to compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs) {
    name_ = name;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them along with the program, also after a
    // failed link.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        LogError(std::string("Shader ") + name + " failed to link: " + log.data());
        glDeleteProgram(p);
        return false;
    }
    // The old program survives until the new one has linked, so a failed rebuild keeps it and its
    // locations. Locations belong to one linked program, hence the clear.
    if (program_) glDeleteProgram(program_);
    program_ = p;
    locations_.clear();
    return true;
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    // An unknown uniform gives -1, which is cached too; glUniform calls ignore -1.
    GLint loc = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace engine::render
