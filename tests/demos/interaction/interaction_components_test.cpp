// The widgets as scene files name and fill them, and as copies of a page carry them.

#include <gtest/gtest.h>

#include <string>

#include "demos/interaction/extended_stiffness_slider.h"
#include "demos/interaction/interaction_components.h"
#include "demos/interaction/object_to_find.h"
#include "demos/interaction/object_zone.h"
#include "demos/interaction/texture_slider.h"
#include "platform/log/log.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "playback/playback_components.h"

namespace vornik::demos::testing {
namespace {

// Both registrations run before any test loads a scene, because the JSON names types from both
// sets: the haptic players on one side, the sliders, zones and areas on the other. Each test gets
// an engine of its own, so no object carries over from one test to the next.
class InteractionComponentsTest : public ::testing::Test {
  protected:
    InteractionComponentsTest() {
        playback::RegisterPlaybackComponents(scene_data::Registry(engine));
        RegisterInteractionComponents(scene_data::Registry(engine));
    }

    // Declared ahead of the engine, so it is built first and destroyed last: whatever the engine
    // logs, from construction to destruction, falls within the capture's lifetime.
    log::Capture capture;
    engine::Engine engine;
};

// Players stands beside Page, not under it, so a copy of Page has references that leave the copied
// tree (to the players) and one that stays within it (zone to object). The zone also refers to an
// object that the text defines only later, as its own child. The material indices differ (2, 1,
// 3), so a value landing on the wrong widget would show; they are kept as given although both
// material lists are empty.
constexpr const char* kPage = R"({
    "objects": [
        {"id": "players", "name": "Players", "components": [
            {"type": "MobileHapticsStiffness", "fields": {"materials": []}},
            {"type": "MobileHapticsTexture", "fields": {"materials": []}}]},
        {"id": "page", "name": "Page", "children": [
            {"id": "spring", "name": "Spring", "components": [
                {"type": "ExtendedStiffnessSlider", "fields": {"materialIndex": 2, "backSpeed": 3.5,
                 "mobileHapticsStiffness": {"ref": "players", "component": "MobileHapticsStiffness"}}}]},
            {"id": "grain", "name": "Grain", "components": [
                {"type": "TextureSlider", "fields": {"materialIndex": 1,
                 "mobileHapticsTexture": {"ref": "players", "component": "MobileHapticsTexture"}}}]},
            {"id": "zone", "name": "Zone", "components": [
                {"type": "ObjectZone", "fields": {"materialIndex": 3, "refreshTime": 0.05,
                 "mobileHapticsTexture": {"ref": "players", "component": "MobileHapticsTexture"},
                 "objectToFind": {"ref": "object", "component": "ObjectToFind"}}}],
             "children": [
                {"id": "object", "name": "Object", "components": [
                    {"type": "ObjectToFind", "fields": {"OnAnimationPlayed": []}}]}]}]}
    ]
})";

TEST_F(InteractionComponentsTest, ScenesFillTheWidgetsAndCopiesPointIntoThemselves) {
    const auto result = scene_data::LoadSceneText(engine, kPage, "page.json");
    // Ends the test on a failed load, since the lookups below dereference the objects without a
    // null check.
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    auto* stiffness = result.Object("players")->GetComponent<playback::MobileHapticsStiffness>();
    auto* texture = result.Object("players")->GetComponent<playback::MobileHapticsTexture>();

    const auto* spring = result.Object("spring")->GetComponent<ExtendedStiffnessSlider>();
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->MaterialIndex(), 2);
    EXPECT_EQ(spring->BackSpeed(), 3.5f);
    EXPECT_EQ(spring->Handler(), stiffness);
    const auto* grain = result.Object("grain")->GetComponent<TextureSlider>();
    ASSERT_NE(grain, nullptr);
    EXPECT_EQ(grain->MaterialIndex(), 1);
    EXPECT_EQ(grain->Handler(), texture);
    const auto* zone = result.Object("zone")->GetComponent<ObjectZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->MaterialIndex(), 3);
    // Exact equality needs the JSON number to become the same float as the literal 0.05f; 3.5
    // above has an exact float anyway.
    EXPECT_EQ(zone->RefreshTime(), 0.05f);
    EXPECT_EQ(zone->Handler(), texture);
    EXPECT_EQ(zone->GetObjectToFind(), result.Object("object")->GetComponent<ObjectToFind>());

    // A copy of the page keeps the players outside it and its own object inside it.
    engine::SceneObject& copy = engine.Instantiate(*result.Object("page"));
    // The widgets sit on children of the copied Page, hence the search through its subtree. at(0)
    // throws when nothing is found, which fails the test instead of reading past an empty list.
    const auto* copiedZone = copy.GetComponentsInChildren<ObjectZone>().at(0);
    const auto* copiedSpring = copy.GetComponentsInChildren<ExtendedStiffnessSlider>().at(0);
    EXPECT_EQ(copiedZone->Handler(), texture);
    EXPECT_EQ(copiedZone->RefreshTime(), 0.05f);
    EXPECT_EQ(copiedZone->GetObjectToFind(), copy.GetComponentsInChildren<ObjectToFind>().at(0));
    // A plain pointer copy would leave the new zone aimed at the first page's object; this rules
    // that out.
    EXPECT_NE(copiedZone->GetObjectToFind(), zone->GetObjectToFind());
    EXPECT_EQ(copiedSpring->BackSpeed(), 3.5f);
    EXPECT_EQ(copiedSpring->Handler(), stiffness);
    // result.ok() spoke for the load alone; the captured log covers the copying as well.
    EXPECT_TRUE(capture.Texts(log::Level::Error).empty())
        << ::testing::PrintToString(capture.Texts(log::Level::Error));
}

// One binding for the press and two for the release: unequal counts reveal swapped lists, and the
// two identical release entries must both survive instead of merging into one.
TEST_F(InteractionComponentsTest, TheHiddenObjectTakesItsButtonsFieldsAndACopyKeepsThem) {
    const auto result = scene_data::LoadSceneText(engine, R"({"objects": [
        {"id": "players", "name": "Players", "components": [
            {"type": "MobileHapticsTexture", "fields": {"materials": []}}]},
        {"id": "zone", "name": "Zone", "children": [
            {"id": "object", "name": "Object", "components": [
                {"type": "ObjectToFind", "fields": {"interactable": false,
                 "onPointerDown": [{"target": {"ref": "players"}, "operation": "CancelHaptic"}],
                 "onPointerUp": [{"target": {"ref": "players"}, "operation": "CancelHaptic"},
                                 {"target": {"ref": "players"}, "operation": "CancelHaptic"}]}}]}]}]})",
                                                  "object.json");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    const auto* object = result.Object("object")->GetComponent<ObjectToFind>();
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->interactable());
    EXPECT_EQ(object->onPointerDown.bindings().size(), 1u);
    EXPECT_EQ(object->onPointerUp.bindings().size(), 2u);

    // Zone is copied rather than Object, so the hidden object arrives as a child, while the
    // players its bindings target lie outside the copied tree.
    engine::SceneObject& copy = engine.Instantiate(*result.Object("zone"));
    const auto* copied = copy.GetComponentsInChildren<ObjectToFind>().at(0);
    EXPECT_FALSE(copied->interactable());
    EXPECT_EQ(copied->onPointerDown.bindings().size(), 1u);
    EXPECT_EQ(copied->onPointerUp.bindings().size(), 2u);
}

// Text where refreshTime takes a number costs that one field: the load reports a single error, yet
// the component exists and has its other value.
TEST_F(InteractionComponentsTest, AFieldOfTheWrongKindIsNamedAndTheRestStillLoads) {
    const auto result = scene_data::LoadSceneText(engine, R"({"objects": [
        {"id": "area", "name": "Area", "components": [
            {"type": "TextureArea", "fields": {"refreshTime": "fast", "materialIndex": 4}}]}]})",
                                                  "area.json");
    // An assertion that stops the test, because the next line indexes the first error.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.ErrorTexts()[0].find("refreshTime"), std::string::npos)
        << result.ErrorTexts()[0];
    const auto* area = result.Object("area")->GetComponent<TextureArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->RefreshTime(), 0.016f);
    // materialIndex follows the bad field in the JSON, so 4 shows that reading went on past the
    // error.
    EXPECT_EQ(area->MaterialIndex(), 4);
}

}  // namespace
}  // namespace vornik::demos::testing
