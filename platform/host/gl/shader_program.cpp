/*
 * Compiles a vertex and a fragment shader, links them and hands the caller a program to own. Both
 * stages go through one helper, which returns a live shader or deletes it and throws, so each
 * later step cleans up only what was made before it.
 */
#include "platform/host/gl/shader_program.h"

#include <stdexcept>
#include <string>

#include "platform/host/gl/gl.h"

namespace vornik::desktop {
namespace {

#if defined(__EMSCRIPTEN__)
constexpr const char* kShaderVersionLine = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kShaderVersionLine = "#version 330 core\n";
#endif

GLuint Compile(GLenum type, const char* source, std::string_view who) {
    const GLuint shader = glCreateShader(type);
    // GLSL wants #version ahead of any other code, so the version line goes in as the first
    // string. The null lengths passed below mean both strings must be zero-terminated.
    const char* parts[] = {kShaderVersionLine, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(who) + "'s shader does not build: " + text);
    }
    return shader;
}

}  // namespace

uint32_t BuildProgram(const char* vertexSource, const char* fragmentSource, std::string_view who) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, who);
    GLuint fragment = 0;
    // The vertex shader is a bare handle, so a throw from the second compile would leak it without
    // this.
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, who);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked here and go when the program does, so a failed link needs
    // just glDeleteProgram.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char text[1024] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        glDeleteProgram(program);
        throw std::runtime_error(std::string(who) + "'s shaders do not link: " + text);
    }
    return program;
}

}  // namespace vornik::desktop
