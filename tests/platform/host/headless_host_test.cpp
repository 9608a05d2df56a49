/*
 * Runs an engine without a window, driven by input scripts or direct calls, and checks the trace
 * of events it leaves. The fixture loads a small scene whose PressBuzzer turns a press into a
 * vibration, so a test can follow a press from the script through the engine's input to the
 * simulated phone's Android calls. Input given between frames is seen by components in the next
 * frame, which is why the tests run a frame after it. Time is the engine's own, so frame numbers
 * and start times are exact expectations.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/host/target_resolver.h"
#include "platform/log/log.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/described.h"
#include "platform/scene_data/scene_file.h"
#include "playback/android/generic_android_haptic_abstraction.h"

namespace vornik::host {
namespace {

using Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// Vibrates once per press of the primary pointer.
class PressBuzzer : public scene_data::Described<PressBuzzer> {
  public:
    int amplitude = 100;
    template <class D>
    static void Describe(D& d) {
        // Binds the scene file's field to the member; the scene's 180 replaces the default of 100.
        d.Field("amplitude", &PressBuzzer::amplitude);
    }

  protected:
    void Update() override {
        // True in the frame that takes up the press, so holding the pointer down does not vibrate
        // again.
        if (engine().input().primary().pressed) {
            const std::vector<std::int64_t> timings{0, 50};
            std::vector<std::int32_t> amplitudes{0, amplitude};
            GenericAndroidHapticAbstraction::Vibrate(timings, amplitudes, -1, false);
        }
    }
};

constexpr const char* kScene = R"({"objects": [{"id": "buzzer", "name": "Buzzer",
    "components": [{"type": "PressBuzzer", "fields": {"amplitude": 180}}]}]})";

// Members are built in this order and destroyed in reverse: the scoped logger needs quiet, and the
// host needs the engine. The constructor body runs after them, so the host is already there when
// the scene is asked for.
struct HeadlessHostTest : ::testing::Test {
    HeadlessHostTest() {
        // The component type has to be registered before the scene text that names it is loaded.
        scene_data::Registry(engine).Add<PressBuzzer>();
        engine.AddScene(
            "buzz", [](engine::Engine& e) { scene_data::LoadSceneText(e, kScene, "buzz.json"); });
        engine.LoadScene(0);
    }
    log::Logger quiet;  // keeps the run's log lines off standard error
    log::ScopedLogger scope{quiet};
    engine::Engine engine;
    HeadlessHost host{engine};
};

TEST_F(HeadlessHostTest, APressThatVibratesShowsInTheTraceAsAnAndroidCall) {
    // Two frames run before the press, so it is recorded in frame 2, at 2/60 s, and the buzzer
    // acts on it in frame 3.
    const InputScript script =
        ParseInputScript("frames 2\npress 100 200\nframes 1\nrelease\nframes 1\n", "s.txt");
    ASSERT_TRUE(script.errors.empty());
    EXPECT_EQ(host.Run(script), 0);

    const auto& lines = host.trace().Lines();
    std::vector<std::string> events;
    for (const auto& line : lines) {
        // One name per trace line, in the same order, so a position found in events is also the
        // index into lines.
        events.push_back(line["event"].get<std::string>());
    }
    ASSERT_FALSE(lines.empty());
    // Times are the engine's float game time: one frame of 1/60 s, as nearly as a float holds it.
    nlohmann::ordered_json scene = lines[0];
    EXPECT_FLOAT_EQ(scene["t"].get<float>(), 1.0f / 60.0f);
    // The time is compared as a float and then removed, so that the rest can be compared as exact
    // text, key order included.
    scene.erase("t");
    EXPECT_EQ(scene.dump(), R"({"frame":1,"event":"scene","name":"buzz","index":0,"objects":1})");
    const auto press = std::find(events.begin(), events.end(), "input");
    ASSERT_NE(press, events.end());
    nlohmann::ordered_json pressed = lines[press - events.begin()];
    EXPECT_FLOAT_EQ(pressed["t"].get<float>(), 2.0f / 60.0f);
    pressed.erase("t");
    EXPECT_EQ(pressed.dump(),
              R"({"frame":2,"event":"input","action":"press","finger":0,"x":100.0,"y":200.0})");
    bool waveform = false;
    for (const auto& line : lines) {
        // Only some lines have a "call"; value() gives a default where the constant operator[]
        // must not be used on a missing key.
        if (line["event"] == "android" && line.value("call", "") == "createWaveform") {
            waveform = true;
            EXPECT_EQ(line["frame"], 3);
            EXPECT_EQ(line["timings"], nlohmann::json::parse("[0,50]"));
            // The leading step of 0 ms goes in with amplitude 0 and arrives as 1, while the 180
            // from the scene file arrives unchanged.
            EXPECT_EQ(line["amplitudes"], nlohmann::json::parse("[1,180]"));
            EXPECT_EQ(line["repeat"], -1);
        }
    }
    EXPECT_TRUE(waveform) << host.trace().Text();
    // The phone's clock is the engine's game time.
    ASSERT_TRUE(host.device().Playing());
    EXPECT_FLOAT_EQ(static_cast<float>(host.device().Playing()->startTime), 3.0f / 60.0f);
}

TEST_F(HeadlessHostTest, ATraceThatKeepsNoLinesStillPassesThemOn) {
    int heard = 0;
    host.trace().AddListener([&](const nlohmann::ordered_json&) { ++heard; });
    host.Frames(1);
    // Kept as a number, because turning the keeping off also drops the lines already there.
    const size_t kept = host.trace().Lines().size();
    ASSERT_GT(kept, 0u);
    host.trace().KeepLines(false);
    EXPECT_TRUE(host.trace().Lines().empty());
    host.Press({100, 100});
    host.Frames(2);
    EXPECT_TRUE(host.trace().Lines().empty());
    EXPECT_GT(heard, static_cast<int>(kept) + 1);  // the press and the vibration
}

TEST_F(HeadlessHostTest, TargetsResolveThroughRegisteredResolversOrAreReported) {
    host.Frames(1);
    const InputScript script =
        ParseInputScript("click @Buzzer\nframes 1\npress @Nobody\n", "s.txt");
    // The result counts the commands that failed: the click and the press both do, so a failed
    // command does not end the script.
    EXPECT_EQ(host.Run(script), 2);  // nothing resolves names yet
    bool reported = false;
    for (const auto& line : host.trace().Lines()) {
        if (line["event"] == "log" && line.value("level", "") == "error") {
            EXPECT_EQ(
                line["text"],
                "s.txt:1: cannot resolve @Buzzer: no target resolver knows an object of that name");
            reported = true;
            break;
        }
    }
    EXPECT_TRUE(reported);

    AddTargetResolver(engine,
                      [](engine::Engine&, std::string_view name) -> std::optional<glm::vec2> {
                          if (name == "Buzzer") {
                              return glm::vec2(5, 6);
                          }
                          return std::nullopt;
                      });
    // The same click now resolves to (5, 6), and the trace line holds both the position and the
    // name.
    EXPECT_EQ(host.Run(ParseInputScript("click @Buzzer\nframes 1\n", "t.txt")), 0);
    const auto& last = host.trace().Lines();
    bool pressed = false;
    for (const auto& line : last) {
        if (line["event"] == "input" && line.contains("target")) {
            EXPECT_EQ(line["x"], 5.0);
            EXPECT_EQ(line["target"], "Buzzer");
            pressed = true;
        }
    }
    EXPECT_TRUE(pressed);
    EXPECT_EQ(host.device().Calls().empty(), false);
}

TEST_F(HeadlessHostTest, LoadGoesToTheNamedSceneAtTheNextFrameAndAnUnknownOneFails) {
    engine.AddScene("other", [](engine::Engine& e) { e.CreateObject("Other"); });
    host.Frames(1);
    // Only the unknown scene counts as a failure, and the scene loaded before it stays active.
    EXPECT_EQ(host.Run(ParseInputScript("load other\nframes 1\nload nowhere\n", "s.txt")), 1);
    EXPECT_EQ(engine.ActiveScene().name(), "other");
    int loads = 0;
    for (const auto& line : host.trace().Lines()) {
        if (line["event"] == "input" && line["action"] == "load") {
            ++loads;
        }
    }
    // The failed load is recorded as input too.
    EXPECT_EQ(loads, 2);
}

TEST_F(HeadlessHostTest, SecondsRunWholeFramesOfTheFixedFrameTime) {
    // 0.5 s at 1/60 s is 30 frames. The next wait of 0.001 s is shorter than a frame and still
    // runs one, giving 31 in all.
    host.Seconds(0.5f);
    EXPECT_EQ(engine.time().frameCount(), 30u);
    host.Seconds(0.001f);
    EXPECT_EQ(engine.time().frameCount(), 31u);
    // Not a number still runs the one frame every wait runs, never a count out of range.
    host.Seconds(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(engine.time().frameCount(), 32u);
}

// A script's seconds are whole frames of the host's frame time, a hair of float error forgiven:
// 0.1 s at 0.02 s is 5 frames, though 0.1f / 0.02f is a little over 5.
TEST(HeadlessHostSeconds, AWaitRunsTheWholeFramesOfTheFrameTime) {
    struct Case {
        float frameTime;
        const char* script;
        std::uint64_t frames;
    };
    // A wait with a real fraction is rounded up: 0.11 / 0.02 is 5.5 and runs 6 frames, while 0.3 /
    // 0.02 runs exactly 15.
    const Case cases[] = {{1.0f / 60.0f, "seconds 0.5", 30}, {1.0f / 60.0f, "seconds 0.001", 1},
                          {0.02f, "seconds 0.1", 5},         {0.02f, "seconds 0.02", 1},
                          {0.02f, "seconds 0.11", 6},        {0.02f, "seconds 0.3", 15},
                          {0.02f, "seconds 0.000001", 1}};
    for (const Case& c : cases) {
        log::Logger quiet;
        log::ScopedLogger scope{quiet};
        // A new engine for each case, so that frameCount starts from zero.
        engine::Engine engine;
        HeadlessHost host(engine, HeadlessOptions{.frameTime = c.frameTime, .device = {}});
        const InputScript script = ParseInputScript(c.script, "s.txt");
        ASSERT_TRUE(script.errors.empty()) << c.script;
        EXPECT_EQ(host.Run(script), 0);
        EXPECT_EQ(engine.time().frameCount(), c.frames)
            << c.script << " at " << c.frameTime << " s";
    }
}

}  // namespace
}  // namespace vornik::host
