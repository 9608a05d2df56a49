/*
 * Builds an engine, its headless host and the tracers around them, then plays one frame, the
 * script and the remaining frames in that order. The tracers write to the host's trace, so they
 * are built after it.
 */
#include "apps/showcase/headless_run.h"

#include <iomanip>
#include <sstream>
#include <utility>

#include "apps/showcase/showcase_engine.h"
#include "platform/scene_data/scene_file.h"

namespace vornik::showcase {

HeadlessRun::HeadlessRun(const Options& options, std::ostream* traceOut,
                         std::function<void(const nlohmann::ordered_json&)> listen)
    : _engine(engine::EngineOptions{options.seed}),
      _host(_engine, host::HeadlessOptions{1.0f / 60.0f, options.device}),
      _pages(_engine, _host.trace()),
      _plays(_engine, _host.trace()),
      _runner(_engine, _host.trace()) {
    // The output and the listener are attached before the scene is prepared, so lines traced from
    // then on reach them.
    _host.trace().SetOutput(traceOut);
    _host.trace().AddListener(std::move(listen));
    PrepareEngine(_engine, options.scene);
}

void HeadlessRun::Play(const host::InputScript& script, int frames) {
    // The scene loads in this frame, so the script starts with its objects in place.
    _host.Frames(1);
    _host.Run(script);
    _host.Frames(frames);
}

host::InputScript LoadScript(const std::string& file) {
    host::InputScript script = host::LoadInputScript(scene_data::ResolveSceneFile(file).string());
    script.file = file;
    for (host::ScriptError& error : script.errors) {
        error.file = script.file;
    }
    return script;
}

std::string SecondsText(double seconds) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << seconds << " s";
    return text.str();
}

}  // namespace vornik::showcase
