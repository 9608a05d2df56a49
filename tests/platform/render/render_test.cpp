/*
 * Checks the drawing side without drawing: the geometry of the primitive meshes, the camera's
 * projection and the list that CollectRenderList makes from a scene. The mesh test walks raw
 * vertices and indices, the camera test projects points whose place relative to the eye is known,
 * and the list tests set up a scene and compare what is collected from it. Each test that needs an
 * engine makes its own, so no scene passes from one to the next.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_components.h"
#include "platform/render/render_list.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"

namespace vornik::render {
namespace {

TEST(PrimitiveMeshTest, EveryPrimitiveIsClosedOutwardAndOfItsSize) {
    struct Case {
        PrimitiveType type;
        glm::vec3 extent;  // half sizes
    } cases[] = {{PrimitiveType::Box, {0.5f, 0.5f, 0.5f}},
                 {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
                 {PrimitiveType::Capsule, {0.5f, 1, 0.5f}},
                 {PrimitiveType::Cylinder, {0.5f, 1, 0.5f}},
                 {PrimitiveType::Plane, {5, 0, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const MeshData& mesh = PrimitiveMesh(c.type);
        // Both asserts stop the test before the loops below read normals by a position's index and
        // indices in threes.
        ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Collects the largest distance from the origin along each axis, which for a centred shape
        // is its half size: a capsule gives 0.5, 1, 0.5, so it is 2 high and 1 wide.
        glm::vec3 most(0.0f);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            most = glm::max(most, glm::abs(mesh.positions[i]));
            EXPECT_NEAR(glm::length(mesh.normals[i]), 1, 1e-4f);
        }
        EXPECT_NEAR(most.x, c.extent.x, 1e-4f);
        EXPECT_NEAR(most.y, c.extent.y, 1e-4f);
        EXPECT_NEAR(most.z, c.extent.z, 1e-4f);
        // Each triangle turns counter-clockwise about its normal, which points away from the
        // centre (or up, for the plane).
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[t]];
            const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
            const glm::vec3 d = mesh.positions[mesh.indices[t + 2]];
            // The cross product points to the side from which a, b, d run counter-clockwise, and
            // its length is twice the triangle's area. Near zero length it has no dependable
            // direction, hence the skip below.
            const glm::vec3 face = glm::cross(b - a, d - a);
            if (glm::length(face) < 1e-8f) {
                continue;  // the poles' slivers
            }
            const glm::vec3 normal = mesh.normals[mesh.indices[t]];
            EXPECT_GT(glm::dot(face, normal), 0) << "triangle " << t / 3;
            // Seen from the origin, the triangle's middle must lie on the side its normal points
            // to. The plane passes through the origin at y = 0, so its product is 0, and the small
            // negative tolerance leaves room for rounding.
            EXPECT_GE(glm::dot(normal, (a + b + d) / 3.0f), -1e-4f) << "triangle " << t / 3;
        }
    }
}

TEST(CameraTest, ShowsTheObjectsRightOnTheRightAndAheadInTheMiddle) {
    engine::Engine engine;
    auto& eye = engine.CreateObject("Eye");
    auto& camera = eye.AddComponent<Camera>();
    eye.transform().localPosition = {0, 1, -10};
    // Turned to look along +x: then the world's −z is on the right.
    eye.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The turn takes +z to +x, so from (0, 1, -10) this point is exactly 10 ahead: it lands in the
    // middle of the viewport at 0.5, 0.5, and z holds the distance.
    const glm::vec3 ahead = camera.WorldToViewportPoint({10, 1, -10}, 1);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.z, 10, 1e-3f);
    // As far ahead as before but 2 units to the right, so x must pass the middle.
    const glm::vec3 right = camera.WorldToViewportPoint({10, 1, -12}, 1);
    EXPECT_GT(right.x, 0.5f);
    const glm::vec3 up = camera.WorldToViewportPoint({10, 3, -10}, 1);
    EXPECT_GT(up.y, 0.5f);
    // The sign of z is what tells a point behind the eye from one ahead; this one is 10 units
    // behind.
    EXPECT_LT(camera.WorldToViewportPoint({-10, 1, -10}, 1).z, 0);  // behind
}

TEST(RenderListTest, GathersTheMainCameraLightsAndVisibleRenderersWithSharedMaterials) {
    engine::Engine engine;
    RegisterRenderComponents(scene_data::Registry(engine));
    // Main has no transform, so it stands at the origin and the sphere, the capsule and the box
    // surround it. The other camera comes first in the file, so the tag and not the order has to
    // decide which one is used.
    const auto result = scene_data::LoadSceneText(engine, R"({"objects": [
      {"id": "other", "name": "Other camera", "components": [{"type": "Camera"}]},
      {"id": "main", "name": "Main", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"backgroundColor": [0, 0, 1, 1]}}]},
      {"id": "sun", "name": "Sun", "transform": {"rotation": {"euler": [90, 0, 0]}},
       "components": [{"type": "Light", "fields": {"intensity": 0.5}}]},
      {"id": "sky", "name": "Sky", "components": [
        {"type": "Light", "fields": {"type": "Ambient", "color": [0.2, 0.2, 0.2, 1]}}]},
      {"id": "a", "name": "A", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "material": {"asset": "materials/red.json"}}}]},
      {"id": "b", "name": "B", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Capsule", "material": {"asset": "materials/red.json"}}}]},
      {"id": "c", "name": "C", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Plane", "color": [0, 1, 0, 1]}}]},
      {"id": "behind", "name": "Behind", "transform": {"position": [0, 0, -50]}, "components": [
        {"type": "MeshRenderer"}]},
      {"id": "edge", "name": "Edge", "transform": {"position": [0, 0, 0]}, "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Box"}}]}
    ]})",
                                                  "render.json");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    auto* a = result.Object("a")->GetComponent<MeshRenderer>();
    auto* b = result.Object("b")->GetComponent<MeshRenderer>();
    ASSERT_EQ(a->material(), b->material());  // one file, one material
    a->material()->color = {1, 1, 0, 1};      // recolours both
    // C must drop out of the list without counting as culled: of five renderers one is off, one is
    // behind the camera and three remain.
    result.Object("c")->GetComponent<MeshRenderer>()->SetEnabled(false);

    const RenderList list = CollectRenderList(engine, 0.5f);
    ASSERT_TRUE(list.hasCamera);
    EXPECT_EQ(list.background, Color(0, 0, 1, 1));  // the camera tagged MainCamera
    // Behind the camera is left out; a box round the camera, its front past the near plane, is not.
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.culled, 1);
    // Items follow the order of the scene here: A's sphere, B's capsule, then Edge's box.
    EXPECT_EQ(list.items[0].mesh, PrimitiveType::Sphere);
    // B's item shows the yellow that was set through A's material, since the two share it.
    EXPECT_EQ(list.items[1].color, Color(1, 1, 0, 1));
    EXPECT_EQ(list.items[2].mesh, PrimitiveType::Box);
    // The light shines along its object's +z, and 90° about x turns (0, 0, 1) into (0, -1, 0).
    EXPECT_NEAR(list.lightDirection.y, -1, 1e-5f);  // pitched down 90°: shining straight down
    // The scene gives the sun no colour, so 0.5 is its intensity times a default red of 1. The
    // ambient light is kept apart and adds nothing here.
    EXPECT_NEAR(list.lightColor.x, 0.5f, 1e-6f);
    EXPECT_NEAR(list.ambient.x, 0.2f, 1e-6f);

    // Comes after the list is checked, because it takes B off the shared colour: A stays yellow
    // while B turns black.
    b->SetColor({0, 0, 0, 1});  // its own colour: the other renderer keeps the material
    EXPECT_EQ(a->displayColor(), Color(1, 1, 0, 1));
    EXPECT_EQ(b->displayColor(), Color(0, 0, 0, 1));
}

TEST(RenderListTest, WithoutACameraNothingIsDrawn) {
    engine::Engine engine;
    engine.CreateObject("Lonely").AddComponent<MeshRenderer>();
    EXPECT_FALSE(CollectRenderList(engine, 1).hasCamera);
}

}  // namespace
}  // namespace vornik::render
