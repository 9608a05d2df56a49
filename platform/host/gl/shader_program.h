#pragma once

// Builds an OpenGL program from a vertex and a fragment shader's source, for the host's painters.

#include <cstdint>
#include <string_view>

namespace vornik::desktop {

// The sources carry no #version line: each target's is put before them (GLSL 3.30 core on the
// desktop, GLSL ES 3.00 with high float precision in a browser), so one source serves both.
//
// Needs a current context. Throws std::runtime_error naming `who` ("the 2D renderer") and the
// compiler's or linker's message when a shader does not build or the program does not link;
// nothing is left behind then.
uint32_t BuildProgram(const char* vertexSource, const char* fragmentSource, std::string_view who);

}  // namespace vornik::desktop
