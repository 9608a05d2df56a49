/*
 * Checks that a component's descriptor is enough to inspect it, call it and copy it. The first
 * test reads field kinds, nested list types, enum names, a range and operation parameters; the
 * second calls operations by name and reads the log that Counter keeps; the third clones an object
 * tree and follows its references to see whether they moved to the copy or stayed. Everything
 * supplies the varied fields and Counter the operations, both for direct calls and as targets of
 * event bindings.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "tests/platform/scene_data/test_components.h"

namespace vornik::scene_data {
namespace {

using testing::Counter;
using testing::Everything;

TEST(Descriptor, NamesFieldsKindsAndOperationsInOrder) {
    const ComponentDescriptor& type = DescriptorOf<Everything>();
    EXPECT_EQ(type.typeName(), "Everything");
    ASSERT_NE(type.FindField("secret"), nullptr);  // private fields can be described
    EXPECT_EQ(type.fields().front().name, "flag");
    const std::vector<std::pair<std::string, FieldKind>> expected = {
        {"count", FieldKind::Int},      {"colour", FieldKind::Enum},
        {"tint", FieldKind::Colour},    {"turn", FieldKind::Quaternion},
        {"target", FieldKind::Object},  {"counter", FieldKind::Component},
        {"materials", FieldKind::List}, {"steps", FieldKind::List},
        {"onPoke", FieldKind::Event}};
    for (const auto& [name, kind] : expected) {
        // Stops at a missing name, since the next line dereferences the result.
        ASSERT_NE(type.FindField(name), nullptr) << name;
        EXPECT_EQ(type.FindField(name)->type->kind, kind) << name;
    }
    // A list's type leads on to the type of its elements: materials holds assets, while steps
    // holds records with fields of their own.
    EXPECT_EQ(type.FindField("materials")->type->element->kind, FieldKind::Asset);
    EXPECT_EQ(type.FindField("steps")->type->element->record->fields().size(), 3u);
    EXPECT_EQ(type.FindField("colour")->type->enumNames,
              (std::vector<std::string>{"yellow", "green", "red"}));
    // The range is optional, so it has to be present before max is read.
    ASSERT_TRUE(type.FindField("count")->range);
    EXPECT_EQ(type.FindField("count")->range->max, 10);

    const ComponentDescriptor& counter = DescriptorOf<Counter>();
    ASSERT_NE(counter.FindOperation("Scale"), nullptr);
    EXPECT_EQ(counter.FindOperation("Scale")->parameter, ArgumentKind::Float);
    EXPECT_EQ(counter.FindOperation("Say")->parameter, ArgumentKind::Text);
    EXPECT_EQ(counter.FindOperation("Bump")->parameter, ArgumentKind::None);
}

TEST(Descriptor, InvokesOperationsByNameWithConstants) {
    engine::Engine engine;
    Counter& counter = engine.CreateObject("c").AddComponent<Counter>();
    const ComponentDescriptor& type = DescriptorOf<Counter>();
    type.Invoke(counter, "Bump");
    type.Invoke(counter, "Add", Constant(3));
    type.Invoke(counter, "Scale", Constant(2));  // an int widens to a float
    type.Invoke(counter, "Say", Constant(std::string("hi")));
    type.Invoke(counter, "Toggle", Constant(true));
    // Scale was given the int 2 and logs 2.000000, which shows that the value arrived as a float.
    EXPECT_EQ(counter.calls,
              (std::vector<std::string>{"Bump", "Add 3", "Scale 2.000000", "Say hi", "Toggle on"}));
    // Three refusals: an unknown name, a float for an int parameter, which is not narrowed
    // although the int above was widened, and a missing argument.
    EXPECT_THROW(type.Invoke(counter, "Missing"), std::invalid_argument);
    EXPECT_THROW(type.Invoke(counter, "Add", Constant(1.5f)), std::invalid_argument);
    EXPECT_THROW(type.Invoke(counter, "Add"), std::invalid_argument);
}

TEST(Descriptor, InstantiateCopiesDescribedFieldsAndRemapsReferencesInsideTheTree) {
    engine::Engine engine;
    // Not under root, so references to it must come through the copy unchanged.
    engine::SceneObject& outside = engine.CreateObject("outside");
    Counter& outsideCounter = outside.AddComponent<Counter>();
    engine::SceneObject& root = engine.CreateObject("root");
    engine::SceneObject& child = engine.CreateObject("child", &root);
    Counter& childCounter = child.AddComponent<Counter>();
    Everything& original = root.AddComponent<Everything>();
    original.count = 9;
    original.label = "copied";
    original.target = engine::Ref<engine::SceneObject>(&child);
    original.counter = engine::Ref<Counter>(&childCounter);
    // One step points inside the tree and one outside it, so both rules are tried within a list of
    // records.
    original.steps = {testing::Step{"in", 1, engine::Ref<engine::SceneObject>(&child)},
                      testing::Step{"out", 2, engine::Ref<engine::SceneObject>(&outside)}};
    // onPoke targets a component inside the tree and onValue one outside it, so the clone's
    // bindings must split the same way as its plain references.
    ASSERT_TRUE(original.onPoke.Bind(childCounter, DescriptorOf<Counter>(), "Bump"));
    ASSERT_TRUE(original.onValue.Bind(outsideCounter, DescriptorOf<Counter>(), "Scale"));
    original.SetEnabled(false);
    engine.Tick(0.016f);

    engine::SceneObject& copy = engine.Instantiate(root);
    Everything& cloned = *copy.GetComponent<Everything>();
    // root has one child, so child 0 of the copy is the counterpart of child.
    engine::SceneObject& copiedChild = *copy.GetChild(0);
    EXPECT_EQ(cloned.count, 9);
    EXPECT_EQ(cloned.label, "copied");
    EXPECT_FALSE(cloned.enabled());
    EXPECT_EQ(cloned.computedAtAwake, 1);  // made afresh, not copied from the original's 1
    EXPECT_EQ(cloned.target.Get(), &copiedChild);
    EXPECT_EQ(cloned.counter.Get(), copiedChild.GetComponent<Counter>());
    EXPECT_EQ(cloned.steps[0].marker.Get(), &copiedChild);
    EXPECT_EQ(cloned.steps[1].marker.Get(), &outside);
    // The binding must be copied exactly once, and the assert also guards the read of index 0
    // below.
    ASSERT_EQ(cloned.onPoke.bindings().size(), 1u);
    EXPECT_EQ(cloned.onPoke.bindings()[0].target.Get(), copiedChild.GetComponent<Counter>());
    EXPECT_EQ(cloned.onValue.bindings()[0].target.Get(), &outsideCounter);
    // The original still points into its own tree.
    EXPECT_EQ(original.target.Get(), &child);
}

}  // namespace
}  // namespace vornik::scene_data
