#pragma once

// The real showcase scene in a headless host, as the tour and a person meet it: every component
// registered, "@Name" resolved to what is on screen, the scene loaded and its first frame run,
// the session's trace to read back. The run's log goes to the trace only.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/showcase/sample_components.h"
#include "apps/showcase/showcase_engine.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/host/ui_target_resolver.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "tests/fixtures/find_named.h"

namespace vornik::showcase::testing {

class ShowcaseFixture : public ::testing::Test {
  protected:
    ShowcaseFixture() {
        scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
        PrepareEngine(engine, "scenes/showcase.json");
        host.Frames(1);  // the scene loads at the start of the first frame
    }
    ~ShowcaseFixture() override { scene_data::SetAssetsFolder(std::nullopt); }

    // The first object of that name in `object`'s tree, itself included, or null.
    static engine::SceneObject* Named(engine::SceneObject& object, const std::string& name) {
        return vornik::testing::FindNamed(object, name);
    }

    // The first object of that name in hierarchy order, or null.
    engine::SceneObject* Object(const std::string& name) {
        return vornik::testing::FindNamed(engine, name);
    }

    template <class T>
    T* Find(const std::string& name) {
        engine::SceneObject* object = Object(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    // Press, a frame, release, a frame: a tap on the named object where it is on screen.
    void Click(const std::string& name) {
        ASSERT_TRUE(host.PressTarget(name)) << "@" << name << " is not on screen";
        host.Frames(1);
        host.Release();
        host.Frames(1);
    }

    // The trace's lines of one event kind from line `from` on.
    std::vector<nlohmann::ordered_json> Events(const std::string& kind, std::size_t from = 0) {
        std::vector<nlohmann::ordered_json> found;
        const auto& lines = host.trace().Lines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i]["event"] == kind) {
                found.push_back(lines[i]);
            }
        }
        return found;
    }

    std::size_t TraceSize() { return host.trace().Lines().size(); }

    log::Logger quiet;
    log::ScopedLogger scope{quiet};
    engine::Engine engine;
    host::HeadlessHost host{engine};
};

}  // namespace vornik::showcase::testing
