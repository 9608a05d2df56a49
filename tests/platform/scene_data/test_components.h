/*
 * Supplies the component types that scene files and events in these tests work on, each listing
 * its fields and operations under the names used in JSON. Registering them with an engine's
 * registry has to come before loading a scene that names them. Counter turns calls into text that
 * tests compare, and Everything holds the values a load fills in.
 */
#pragma once

// Small described components for the scene-data tests: one of every field kind, a target with
// operations, and a component pointing at objects and components.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/haptic_renderer/text_asset.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/described.h"
#include "platform/scene_data/scene_event.h"

namespace vornik::scene_data::testing {

enum class Colour { yellow, green, red };
// Error messages list the names in this order, and the tests compare that text.
inline constexpr EnumName<Colour> kColourNames[] = {
    {"yellow", Colour::yellow}, {"green", Colour::green}, {"red", Colour::red}};
// The argument is unnamed because its type alone picks the table.
constexpr std::span<const EnumName<Colour>> EnumNames(Colour) {
    return kColourNames;
}

// A plain struct, not a component: it is described the same way but lives inside a list field, as
// in Everything's steps.
struct Step {
    std::string label;
    float seconds = 0;
    engine::Ref<engine::SceneObject> marker;

    template <class D>
    static void Describe(D& d) {
        d.Field("label", &Step::label)
            .Field("seconds", &Step::seconds)
            .Field("marker", &Step::marker);
    }
};

// Records every operation called on it.
class Counter : public Described<Counter> {
  public:
    std::vector<std::string> calls;
    int total = 0;

    void Bump() { calls.push_back("Bump"); }
    void Add(int amount) {
        total += amount;
        calls.push_back("Add " + std::to_string(amount));
    }
    // std::to_string prints six decimals, so 0.5 is logged as "Scale 0.500000".
    void Scale(float factor) { calls.push_back("Scale " + std::to_string(factor)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    void Toggle(bool on) { calls.push_back(on ? "Toggle on" : "Toggle off"); }

    // The strings are the names scene files must use, exactly as spelled. The log of calls is not
    // listed, so a scene cannot set it.
    template <class D>
    static void Describe(D& d) {
        d.Field("total", &Counter::total)
            .Operation("Bump", &Counter::Bump)
            .Operation("Add", &Counter::Add)
            .Operation("Scale", &Counter::Scale)
            .Operation("Say", &Counter::Say)
            .Operation("Toggle", &Counter::Toggle);
    }
};

class Everything : public Described<Everything> {
  public:
    bool flag = false;
    // Differs from the counts in the test scenes (3, 4 and 5), so a field left unset is noticed.
    int count = 7;
    float speed = 1.5f;
    std::string label = "default";
    Colour colour = Colour::yellow;
    glm::vec4 tint{1, 1, 1, 1};
    glm::vec2 size{0, 0};
    glm::vec3 offset{0, 0, 0};
    // The constructor takes w first, so this is no rotation.
    glm::quat turn{1, 0, 0, 0};
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Counter> counter;
    std::vector<haptic_renderer::TextAssetRef> materials;
    std::vector<Step> steps;
    std::vector<int> numbers;
    SceneEvent<> onPoke;
    SceneEvent<float> onValue;
    int computedAtAwake = 0;  // not a scene field

    // Being a member, it can name the private _secret, which code outside the class could not.
    template <class D>
    static void Describe(D& d) {
        d.Field("flag", &Everything::flag)
            .Field("count", &Everything::count, 0, 10)
            .Field("speed", &Everything::speed)
            .Field("label", &Everything::label)
            .Field("colour", &Everything::colour)
            .Field("tint", &Everything::tint)
            .Field("size", &Everything::size)
            .Field("offset", &Everything::offset)
            .Field("turn", &Everything::turn)
            .Field("target", &Everything::target)
            .Field("counter", &Everything::counter)
            .Field("materials", &Everything::materials)
            .Field("steps", &Everything::steps)
            .Field("numbers", &Everything::numbers)
            .Field("onPoke", &Everything::onPoke)
            .Field("onValue", &Everything::onValue)
            .Field("secret", &Everything::_secret);
    }
    int secret() const { return _secret; }

  protected:
    // Adds instead of setting, so waking twice would show as 2.
    void Awake() override { computedAtAwake += 1; }

  private:
    int _secret = 0;
};

inline void RegisterTestComponents(ComponentRegistry& registry) {
    registry.Add<Counter>();
    registry.Add<Everything>();
}

}  // namespace vornik::scene_data::testing
