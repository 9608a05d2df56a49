/*
 * Uploads one vertex and index buffer per primitive kind when built, then each frame turns the
 * render list into per-instance matrices and colours and draws them grouped by kind. The groups
 * sit end to end in one shared buffer, so a kind's vertex array must have its instance attributes
 * pointed at its own stretch before its draw. Drawing changes the depth, blend and viewport state
 * shared with the 2D renderer and sets it back at the end. An OpenGL context must be current for
 * construction, drawing and destruction.
 */
#include "platform/host/gl/mesh_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/host/gl/framebuffer_rect.h"
#include "platform/host/gl/gl.h"
#include "platform/host/gl/shader_program.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_list.h"

namespace vornik::desktop {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;   // per instance, locations 2 to 5
layout(location = 6) in mat3 aNormalMatrix;  // 6 to 8
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Lit on whichever side faces the eye, so open meshes and mirrored views shade alike.
constexpr const char* kFragmentShader = R"(
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(min(lit, vec3(1.0)), 1.0);
}
)";

// Interleaved as attributes 0 and 1 read it. The constructor takes stride and offsets from this
// struct, so a change of field type also needs a change there.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

}  // namespace

// What each drawn mesh adds to the frame's instance buffer.
struct MeshPainter::Instance {
    // Read as four vec4 columns at locations 2 to 5.
    glm::mat4 model;
    // The inverse transpose of the model's 3x3 part, which keeps normals perpendicular to surfaces
    // under uneven scaling.
    glm::mat3 normal;
    glm::vec4 color;
};

MeshPainter::MeshPainter() {
    _program = BuildProgram(kVertexShader, kFragmentShader, "the mesh painter");
    _viewProjectionUniform = glGetUniformLocation(_program, "uViewProjection");
    _lightDirectionUniform = glGetUniformLocation(_program, "uLightDirection");
    _lightColorUniform = glGetUniformLocation(_program, "uLightColor");
    _ambientUniform = glGetUniformLocation(_program, "uAmbient");

    // The enum's values double as indices into _meshes, so 0 to 4 must each be a valid primitive
    // type, and each mesh needs at least as many normals as positions.
    for (std::size_t type = 0; type < kPrimitives; ++type) {
        const render::MeshData& data =
            render::PrimitiveMesh(static_cast<render::PrimitiveType>(type));
        std::vector<Vertex> vertices(data.positions.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            vertices[i] = {data.positions[i], data.normals[i]};
        }
        Mesh& mesh = _meshes[type];
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ibo);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        // The vertex array remembers this binding, so it has to be made while mesh.vao is bound.
        // The draw call then finds its indices without binding them again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        // Eight locations step once per instance instead of once per vertex: four matrix columns,
        // three normal matrix columns and the colour. Their pointers are set in DrawMeshes,
        // because the offset depends on the frame's groups.
        for (GLuint location = 2; location <= 9; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
        glBindVertexArray(0);
        mesh.indexCount = static_cast<int>(data.indices.size());
    }
    glGenBuffers(1, &_instances);
}

MeshPainter::~MeshPainter() {
    glDeleteBuffers(1, &_instances);
    for (Mesh& mesh : _meshes) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    glDeleteProgram(_program);
}

void MeshPainter::DrawMeshes(WorldDrawContext& context) {
    const glm::vec2 screenSize = context.layout.ScreenSize();
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const render::RenderList list = render::CollectRenderList(context.engine, aspect);
    // Reset before the camera test, so a frame without a camera reports zero meshes rather than
    // the previous frame's count.
    _last = {};
    if (!list.hasCamera) {
        return;
    }
    // The screen's rectangle in framebuffer pixels, bottom-left origin.
    const glm::vec2 scale =
        glm::vec2(context.drawableSize) / glm::vec2(glm::max(context.windowSize, glm::ivec2(1)));
    // Scale is framebuffer pixels per window pixel: a 1600 pixel drawable on an 800 unit window
    // gives 2. The window size is held to at least 1 to avoid dividing by zero.
    const FramebufferRect screen =
        ToFramebuffer(context.layout.ScreenRect(), scale, context.drawableSize.y);

    // The host has clipped to the screen; clearing inside the clip fills only the screen.
    glViewport(screen.x, screen.y, screen.width, screen.height);
    glClearColor(list.background.r, list.background.g, list.background.b, 1);
    ClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    // The fragment shader writes alpha 1, so meshes are opaque and the depth test alone settles
    // which one shows.
    glDisable(GL_BLEND);

    glUseProgram(_program);
    const glm::mat4 viewProjection = list.projection * list.view;
    glUniformMatrix4fv(_viewProjectionUniform, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_lightDirectionUniform, 1, glm::value_ptr(list.lightDirection));
    glUniform3fv(_lightColorUniform, 1, glm::value_ptr(list.lightColor));
    glUniform3fv(_ambientUniform, 1, glm::value_ptr(list.ambient));
    // One instanced draw per kind of mesh: a software rasteriser pays per draw call.
    std::array<std::vector<Instance>, kPrimitives> byMesh;
    for (const render::RenderItem& item : list.items) {
        const auto type = static_cast<std::size_t>(item.mesh);
        const glm::mat3 basis(item.model);
        // The range test comes first because type indexes byMesh, and the determinant test guards
        // the inverse below. A uniform scale of 0.001 gives about 1e-9 and is kept, while 0.00001
        // gives about 1e-15 and is dropped. Taking the absolute value keeps mirrored meshes, whose
        // determinant is negative.
        if (type >= kPrimitives || std::abs(glm::determinant(basis)) < 1e-12f) {
            continue;  // scaled flat to nothing: no area to show, and no normal to shade by
        }
        // A scale of (2, 1, 1) gives a normal matrix of (0.5, 1, 1). Lengths change, which is why
        // the fragment shader normalises.
        byMesh[type].push_back({item.model, glm::transpose(glm::inverse(basis)), item.color});
    }
    // Joined in type order, the order the draw loop walks, so a running count is enough to find
    // each group.
    _batch.clear();
    for (const auto& group : byMesh) {
        _batch.insert(_batch.end(), group.begin(), group.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batch.size() * sizeof(Instance)),
                 _batch.data(), GL_STREAM_DRAW);
    // Index in _batch where the current group starts. With groups of 3, 0 and 2 instances, the
    // draws start at 0 and 3.
    std::size_t first = 0;
    for (std::size_t type = 0; type < kPrimitives; ++type) {
        const auto count = static_cast<GLsizei>(byMesh[type].size());
        if (count == 0) {
            continue;
        }
        const Mesh& mesh = _meshes[type];
        glBindVertexArray(mesh.vao);
        // A byte offset into _instances, not a real address. glVertexAttribPointer records
        // whichever buffer is bound to GL_ARRAY_BUFFER, so _instances must stay bound throughout
        // this loop.
        const auto at = [&](std::size_t offset) {
            return reinterpret_cast<void*>(first * sizeof(Instance) + offset);
        };
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  at(offsetof(Instance, model) + column * sizeof(glm::vec4)));
        }
        for (GLuint column = 0; column < 3; ++column) {
            glVertexAttribPointer(6 + column, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  at(offsetof(Instance, normal) + column * sizeof(glm::vec3)));
        }
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              at(offsetof(Instance, color)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        first += byMesh[type].size();
        _last.meshes += count;
        // Indices come in threes: 2 instances of a 36 index mesh add 24 triangles.
        _last.triangles += count * mesh.indexCount / 3;
    }
    glBindVertexArray(0);

    // Back to the state the 2D renderer set up in Begin.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glViewport(0, 0, context.drawableSize.x, context.drawableSize.y);
}

}  // namespace vornik::desktop
